#pragma once
// The screen window as a list of the objects database (and of its constructs' variants): it
// hears of every change there, and a record window closing over one of its objects finds the
// screen window through it.

#include "framework/records/dblinks.h"

#include <functional>

namespace panolcd {

class TDataBase;

class ObjectsWatch final : public DBLookValidator {
public:
    // `changed` runs after a change to the database's records; `reveal` when a record window
    // on one of them closes.
    ObjectsWatch(std::function<void()> changed, std::function<void()> reveal)
        : changed_(std::move(changed)), reveal_(std::move(reveal)) {}
    ~ObjectsWatch() override { Watch(nullptr); }
    ObjectsWatch(const ObjectsWatch&) = delete;
    ObjectsWatch& operator=(const ObjectsWatch&) = delete;

    void Watch(TDataBase* database);
    TDataBase* Database() const { return database_; }

    void FillList(TDBLookValidatorLink& link) override;
    void SelectRow(int row, int selectedCount) override;
    bool HasControl() const override { return false; }
    void ForgetDataBase() override { database_ = nullptr; }
    void RevealList() override { reveal_(); }

private:
    TDBLookValidatorLink* Link() const;
    // Every record is a row: the window shows them all.
    void ListRecords(TDBLookValidatorLink& link) const;

    std::function<void()> changed_;
    std::function<void()> reveal_;
    TDataBase* database_ = nullptr;
};

} // namespace panolcd
