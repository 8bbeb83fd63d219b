// The message boxes of the Qt user port: Enter answers a question with its default button, which
// is No where a Yes may do harm.

#include "framework/environment/ui/qtuserport.h"

#include "framework/environment/envcontext.h"
#include "framework/environment/msgbox.h"
#include "support/test_context.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace panolcd {
namespace {

using QtUserPortTest = testing::ContextTest;

TEST_F(QtUserPortTest, EnterAnswersWithTheDefaultButton) {
    EnvCtx().user = std::make_unique<QtUserPort>();
    const struct {
        unsigned flags;
        MsgResult enter;
    } cases[] = {
        {mb::kIconQuestion | mb::kYesNo, MsgResult::Yes},
        {mb::kIconWarning | mb::kYesNo | mb::kDefaultNo, MsgResult::No},
        {mb::kIconQuestion | mb::kYesNoCancel | mb::kDefaultNo, MsgResult::No},
        {mb::kIconError | mb::kOk | mb::kDefaultNo, MsgResult::Ok},
    };
    for (const auto& c : cases) {
        QTimer::singleShot(0, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, Qt::Key_Return);
        });
        EXPECT_EQ(MsgBox("", "Povolit?", c.flags), c.enter) << c.flags;
    }
}

} // namespace
} // namespace panolcd
