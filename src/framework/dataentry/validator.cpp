/*
 * Ties the fields of one transfer buffer to controls and moves values between them.
 * TRecordValidator::TransferTo first checks that the validators' transfer sizes add up to the
 * buffer size. It then goes through the validators in order: each gets its control, then the rest
 * of the buffer from its offset via FillToControl, then the record's set and clear masks, and its
 * modified flag is cleared. ValidateAll stops at the first failing validator and remembers its
 * control. ValidateAndStore lets OnValidate check the stored values in a scratch copy before the
 * real buffer changes.
 */
#include "framework/dataentry/validator.h"

#include "framework/environment/msgbox.h"
#include "framework/environment/restext.h"
#include "framework/records/excvalidators.h"

#include <algorithm>
#include <string>

namespace panolcd {

// ---- TCtrlValidator

std::string TCtrlValidator::ExpectedControls() const {
    return "?";
}

void TCtrlValidator::AssignCtrl(ValidatorControl* control) {
    if (control != nullptr && !AcceptsControl(control->Kind()))
        throw ExcValidators(ClassName() + ".AssignCtrl <> " + ExpectedControls());
    control_ = control;
}

void TCtrlValidator::EmptyControl() {
    control_->SetText({});
}

void TCtrlValidator::SetCtrlState(std::uint8_t setMask, std::uint8_t clearMask) {
    // vfKeepCtrl freezes the control entirely, so the empty bit does not empty it either.
    if (control_ == nullptr || (CtrlFlags & vfKeepCtrl) != 0)
        return;
    const auto apply = [&](std::uint8_t bit, const auto& action) {
        if ((setMask & bit) != 0)
            action(true);
        else if ((clearMask & bit) != 0)
            action(false);
    };
    apply(kCtrlEmpty, [this](bool empty) {
        if (empty)
            EmptyControl();
        else
            ShowValue();
    });
    apply(kCtrlVisible, [this](bool on) { control_->SetVisible(on); });
    apply(kCtrlEnabled, [this](bool on) { control_->SetEnabled(on); });
    // The read-only bit only reaches Edit and Memo controls; on any other kind it is ignored.
    const ControlKind kind = control_->Kind();
    if (kind == ControlKind::Edit || kind == ControlKind::Memo)
        apply(kCtrlReadOnly, [this](bool on) { control_->SetReadOnly(on); });
    apply(kCtrlTabStop, [this](bool on) { control_->SetTabStop(on); });
}

std::size_t TCtrlValidator::SlotBytes() const {
    // A field shared with the following validators needs the larger size: transfer 2 and field 4
    // make a slot of 4 bytes. A validator without data needs 0.
    return HasData() ? std::max(TransferBytes(), FieldBytes()) : 0;
}

void TCtrlValidator::FillToControl(TrBuffer slot) {
    const std::size_t need = SlotBytes();
    if (slot.size() < need)
        throw ExcValidators(ClassName() + ".FillToControl slot " + std::to_string(slot.size()) +
                            "<" + std::to_string(need));
    // data_ can reach into the next validators' fields when FieldBytes exceeds TransferBytes. With
    // need 0 it is empty, and StoreData then skips the write.
    data_ = slot.first(need);
    if (need > 0)
        ReadField();
    if (control_ != nullptr)
        ShowValue();
}

bool TCtrlValidator::Validate() {
    return control_ == nullptr ? ValidateData() : ValidateControl();
}

std::uint16_t TCtrlValidator::TrDataSize() const {
    return HasData() ? static_cast<std::uint16_t>(TransferBytes()) : 0;
}

void TCtrlValidator::StoreData() {
    // A validator never mapped, or mapped without data, has nothing to write to.
    if (!data_.empty() && data_.size() == SlotBytes())
        WriteField();
}

bool TCtrlValidator::Fail(std::string_view text) const {
    if (control_ != nullptr && control_->IsVisible() && control_->IsEnabled())
        control_->SetFocus();
    MsgBox({}, text, mb::kIconError | mb::kOk);
    return false;
}

std::string TCtrlValidator::OwnMessage() const {
    return ResTextOr(MessageId, MessageText);
}

// ---- TRecordValidator

void TRecordValidator::Forget() {
    validators_.clear();
    buffer_ = {};
    failedControl_ = nullptr;
}

void TRecordValidator::TransferTo(const std::vector<ValidatorControl*>& controls,
                                  const std::vector<TCtrlValidator*>& validators, TrBuffer buffer) {
    Forget();
    if (controls.size() != validators.size()) {
        // The counts are shown as highest indices: 3 controls and 2 validators read "2<>1".
        MsgBox({},
               "# " + ClassName() + ".TransferTo CNA<>VAA : " +
                   std::to_string(static_cast<long long>(controls.size()) - 1) + "<>" +
                   std::to_string(static_cast<long long>(validators.size()) - 1),
               mb::kIconError | mb::kOk);
        return;
    }
    // Every size is summed before any validator is touched, so a null validator or a wrong total
    // leaves the list empty, because Forget has already run.
    std::size_t total = 0;
    for (const TCtrlValidator* validator : validators) {
        if (validator == nullptr)
            throw ExcValidators(ClassName() + ".TransferTo validator=nil");
        total += validator->TrDataSize();
    }
    if (total != buffer.size())
        throw ExcValidators(ClassName() + ".TransferTo TrDataSize " + std::to_string(total) + "<>" +
                            std::to_string(buffer.size()));
    buffer_ = buffer;
    std::size_t pos = 0;
    try {
        for (std::size_t i = 0; i < validators.size(); ++i) {
            TCtrlValidator& validator = *validators[i];
            validators_.push_back(&validator);
            validator.AssignCtrl(controls[i]);
            // Slots start at the running sum of TrDataSize: with sizes 2 and 3 in a 5-byte buffer,
            // the first slot is all 5 bytes and the second starts at offset 2.
            validator.FillToControl(buffer.subspan(pos));
            validator.SetCtrlState(SetMask, ClearMask);
            validator.ClearModified();
            pos += validator.TrDataSize();
        }
    } catch (...) {
        // Any failure drops the list and the buffer before rethrowing. Validators handled earlier
        // keep their control and data_.
        Forget();
        throw;
    }
    modified_ = false;
}

void TRecordValidator::StoreAll() {
    for (TCtrlValidator* validator : validators_)
        validator->StoreData();
}

void TRecordValidator::ClearModified() {
    modified_ = false;
    for (TCtrlValidator* validator : validators_)
        validator->ClearModified();
}

bool TRecordValidator::IsModified() const {
    return modified_ || std::ranges::any_of(validators_, [](const TCtrlValidator* validator) {
               return validator->IsModified();
           });
}

bool TRecordValidator::ValidateAll() {
    for (TCtrlValidator* validator : validators_) {
        if (!validator->Validate()) {
            failedControl_ = validator->Control();
            return false;
        }
    }
    return true;
}

bool TRecordValidator::ValidateAndStore() {
    if (!ValidateAll())
        return false;
    if (!OnValidate) {
        StoreAll();
        return true;
    }
    // OnValidate sees this scratch copy, so a refusal leaves buffer_ unchanged.
    std::vector<std::uint8_t> scratch(buffer_.begin(), buffer_.end());
    const TrBuffer copy(scratch);
    for (TCtrlValidator* validator : validators_) {
        const TrBuffer field = validator->data_;
        // Only fields lying wholly inside buffer_ can be moved to the copy; an empty field or one
        // from another buffer is skipped and not stored.
        if (field.empty() || field.data() < buffer_.data() ||
            field.data() + field.size() > buffer_.data() + buffer_.size())
            continue;
        // Stores into the copy at the field's place; the field comes back however it ends.
        struct Restore {
            TCtrlValidator& validator;
            TrBuffer field;
            ~Restore() { validator.data_ = field; }
        } restore{*validator, field};
        // The field keeps its offset in the copy: a 2-byte field at buffer_ + 4 is pointed at copy
        // bytes 4 and 5.
        validator->data_ =
            copy.subspan(static_cast<std::size_t>(field.data() - buffer_.data()), field.size());
        validator->StoreData();
    }
    if (!OnValidate(*this, copy))
        return false;
    // Reached only after OnValidate accepted the copy; all of it replaces the buffer at once.
    std::ranges::copy(scratch, buffer_.begin());
    return true;
}

} // namespace panolcd
