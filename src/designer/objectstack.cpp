/*
 * Keeps a screen window's objects in back-to-front order as non-owning pointers, and gives each
 * object a back-pointer (stack_) to the stack that holds it. Add, Remove and the destructor keep
 * that back-pointer in step with membership. Hit tests walk the order from front to back.
 * Reordering calls the virtual Invalidate so the window can repaint.
 */
#include "designer/objectstack.h"

#include "designer/lcdobject.h"

#include <algorithm>

namespace panolcd {

// Clears every back-pointer so that objects which outlive the stack never call Remove on a
// destroyed one.
ObjectStack::~ObjectStack() {
    for (TLCDObject* object : order_)
        object->stack_ = nullptr;
}

void ObjectStack::Add(TLCDObject& object) {
    // An object is in at most one stack at a time: adding it moves it out of its previous stack.
    if (object.stack_ != nullptr)
        object.stack_->Remove(object);
    order_.push_back(&object);
    object.stack_ = this;
}

void ObjectStack::Remove(TLCDObject& object) {
    // The back-pointer is cleared only if the object was actually here, so a wrong Remove leaves
    // its link to another stack alone.
    if (std::erase(order_, &object) > 0)
        object.stack_ = nullptr;
}

void ObjectStack::BringToFront(TLCDObject& object) {
    const auto at = std::find(order_.begin(), order_.end(), &object);
    if (at == order_.end())
        return;
    // Moves the object to the end, the front of the paint order: [A,B,C] with A becomes [B,C,A].
    std::rotate(at, at + 1, order_.end());
    Invalidate(object);
}

void ObjectStack::SendToBack(TLCDObject& object) {
    const auto at = std::find(order_.begin(), order_.end(), &object);
    if (at == order_.end())
        return;
    // Moves the object to the start, the back: [A,B,C] with C becomes [C,A,B].
    std::rotate(order_.begin(), at, at + 1);
    Invalidate(object);
}

namespace {

TLCDObject* Topmost(const std::vector<TLCDObject*>& order, int x, int y, bool enabledOnly) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TLCDObject* object = *it;
        if (!object->Visible || (enabledOnly && !object->Enabled))
            continue;
        const Frame f = object->Bounds();
        // The window rectangle is tested first; Hits then receives coordinates relative to the
        // top-left of Bounds().
        if (object->WindowRect().Contains(x, y) && object->Hits(x - f.left, y - f.top))
            return object;
    }
    return nullptr;
}

} // namespace

TLCDObject* ObjectStack::ObjectAt(int x, int y) const {
    return Topmost(order_, x, y, true);
}

TLCDObject* ObjectStack::ObjectUnder(int x, int y) const {
    return Topmost(order_, x, y, false);
}

} // namespace panolcd
