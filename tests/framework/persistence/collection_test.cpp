/*
 * Tests the persistence collections: the growable slot list TrbCollection, the keyed
 * TrbSortedCollection with its duplicates switch, their round trip through an object stream, and
 * the TypedItems view. Test items count their live instances in a static counter. The fixture's
 * TearDown requires that counter to be zero, so each test also checks that collections destroy
 * every item they own. Helpers fill collections through Insert and read keys back in slot order,
 * with -1 for nil slots. Another helper copies an object by writing it to an in-memory stream and
 * reading it back.
 */
#include "framework/persistence/collection.h"
#include "framework/persistence/objstream.h"
#include "framework/persistence/register.h"

#include <functional>
#include <gtest/gtest.h>

namespace panolcd {
namespace {

// Streamable item holding one int key. Copying is deleted, so an item only moves by owning
// pointer, and live tracks constructions minus destructions.
class TKeyItem : public TrbStreamable {
public:
    // Shared by all tests of this file; TearDown expects it back at 0, after each test's locals
    // have been destroyed.
    static inline int live = 0;
    TKeyItem() { ++live; }
    explicit TKeyItem(int k) : key(k) { ++live; }
    TKeyItem(const TKeyItem&) = delete;
    ~TKeyItem() override { --live; }
    int key = 0;

    std::string ClassName() const override { return "TCollKeyItem"; }
    // The key is written and read as a 32-bit number, so a round trip keeps it unchanged.
    void SaveToStream(TrbObjStream& s) const override { s.WriteNum<std::int32_t>(key); }
    void LoadFromStream(TrbObjStream& s) override { key = s.ReadNum<std::int32_t>(); }
};

// Sorted collection keyed by TKeyItem::key. KeyOf hands out a pointer into the item, so Compare
// receives two int pointers and returns their difference; for keys 10 and 20 it returns -10,
// meaning "less".
class TKeyedColl : public TrbSortedCollection {
public:
    std::string ClassName() const override { return "TCollKeyedColl"; }
    KeyRef KeyOf(const TrbStreamable* item) const override {
        return &static_cast<const TKeyItem*>(item)->key;
    }
    int Compare(KeyRef a, KeyRef b) const override {
        return *static_cast<const int*>(a) - *static_cast<const int*>(b);
    }
};

// Counts calls of the IndexError hook.
class TWatchedColl : public TrbCollection {
public:
    // Mutable because the IndexError hook is const.
    mutable int indexErrors = 0;
    void IndexError(int) const override { ++indexErrors; }
};

// Casts every non-null slot to TKeyItem, so only collections of TKeyItems may be passed.
std::vector<int> Keys(const TrbCollection& coll) {
    std::vector<int> keys;
    for (int i = 0; i < coll.Count(); ++i)
        keys.push_back(coll.At(i) ? static_cast<TKeyItem*>(coll.At(i))->key : -1);
    return keys;
}

// The defaulted R lets a braced list be passed, and a std::vector works too. If a sorted
// collection refuses an item, the item stays in the temporary unique_ptr and is destroyed at the
// end of the statement.
template <class C, class R = std::initializer_list<int>> void Fill(C& coll, const R& keys) {
    for (int key : keys)
        coll.Insert(std::make_unique<TKeyItem>(key));
}

// Close must come before OpenRead because it writes the class table that Get needs. The returned
// object is a new one, so it counts in TKeyItem::live beside the original.
std::unique_ptr<TrbStreamable> RoundTrip(const TrbStreamable& object) {
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    stream.Put(&object);
    stream.Close();
    stream.OpenRead();
    return stream.Get();
}

class CollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPersistenceClasses();
        RegisterClass<TKeyItem>();
        RegisterClass<TKeyedColl>();
    }
    void TearDown() override { EXPECT_EQ(TKeyItem::live, 0); }
};

// Records each distinct Limit while 33 nil slots are added. The capacities run 4, 8, 16, 32 and
// then 48.
TEST_F(CollectionTest, GrowsThroughTheDesignedCapacities) {
    TrbCollection coll;
    std::vector<int> limits;
    for (int i = 0; i < 33; ++i) {
        // A nil item is accepted and occupies a slot like any other.
        coll.Insert(nullptr);
        if (limits.empty() || limits.back() != coll.Limit())
            limits.push_back(coll.Limit());
    }
    EXPECT_EQ(limits, (std::vector<int>{4, 8, 16, 32, 48}));
    EXPECT_EQ(coll.Count(), 33);
}

TEST_F(CollectionTest, BadIndicesCallTheHookAndChangeNothing) {
    // Each case makes one out-of-range call on a fresh collection holding 1, 2, 3 with Limit 4.
    // AtInsert at Count would append, so Count+1 is the first bad insert index. SetLimit(Count-1)
    // asks for 2 slots while 3 items are held.
    const std::vector<std::pair<const char*, std::function<void(TWatchedColl&)>>> cases = {
        {"At(-1)", [](auto& c) { EXPECT_EQ(c.At(-1), nullptr); }},
        {"At(Count)", [](auto& c) { EXPECT_EQ(c.At(c.Count()), nullptr); }},
        {"AtInsert(Count+1)",
         [](auto& c) {
             TrbCollection::Item item = std::make_unique<TKeyItem>(9);
             c.AtInsert(c.Count() + 1, std::move(item));
             EXPECT_NE(item, nullptr); // the caller keeps a refused item
         }},
        {"AtInsert(-1)", [](auto& c) { c.AtInsert(-1, nullptr); }},
        {"AtDelete(Count)", [](auto& c) { EXPECT_EQ(c.AtDelete(c.Count()), nullptr); }},
        {"AtFree(-1)", [](auto& c) { c.AtFree(-1); }},
        {"Exchange(0, Count)", [](auto& c) { c.Exchange(0, c.Count()); }},
        {"SetLimit below Count", [](auto& c) { c.SetLimit(c.Count() - 1); }},
        {"SetLimit above max", [](auto& c) { c.SetLimit(TrbCollection::kMaxLimit + 1); }},
        {"SetCount(-1)", [](auto& c) { c.SetCount(-1); }},
        {"SetCount above max", [](auto& c) { c.SetCount(TrbCollection::kMaxLimit + 1); }},
    };
    for (const auto& [what, action] : cases) {
        SCOPED_TRACE(what);
        TWatchedColl coll;
        // Three inserts leave Limit at 4, the first step of the growth sequence.
        Fill(coll, {1, 2, 3});
        action(coll);
        // Exactly one hook call, and the checks below it show the refused call changed neither
        // contents nor capacity.
        EXPECT_EQ(coll.indexErrors, 1);
        EXPECT_EQ(Keys(coll), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(coll.Limit(), 4);
    }
}

// AtDelete returns ownership to the caller, AtFree and FreeObj destroy the item, and DeleteAll
// returns every slot.
TEST_F(CollectionTest, RemovingItems) {
    TrbCollection coll;
    Fill(coll, {1, 2, 3, 4});
    coll.Insert(nullptr);
    coll.AtFree(4); // a nil item stays
    EXPECT_EQ(coll.Count(), 5);
    // removed owns key 1 until the end of the test, so it is destroyed before TearDown counts.
    const auto removed = coll.AtDelete(0);
    EXPECT_EQ(static_cast<TKeyItem*>(removed.get())->key, 1);
    // The slots are 2, 3, 4, nil here; freeing slot 0 destroys key 2.
    coll.AtFree(0);
    EXPECT_EQ(Keys(coll), (std::vector<int>{3, 4, -1}));
    // Swapping slots 0 and 2 turns 3, 4, nil into nil, 4, 3.
    coll.Exchange(0, 2);
    EXPECT_EQ(coll.IndexOf(nullptr), 0);
    TKeyItem stranger(3);
    // stranger has key 3 but is not held, so this call changes nothing; the next call destroys key
    // 4.
    coll.FreeObj(&stranger);
    coll.FreeObj(coll.At(1));
    EXPECT_EQ(Keys(coll), (std::vector<int>{-1, 3}));
    EXPECT_EQ(coll.IndexOf(&stranger), -1);

    // The returned container holds both slots, nil included, and destroys key 3 when it goes out
    // of scope.
    const auto items = coll.DeleteAll();
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(coll.Count(), 0);
    EXPECT_EQ(coll.Limit(), 0);
}

TEST_F(CollectionTest, SetCountAddsNilSlotsAndDestroysDroppedItems) {
    TrbCollection coll;
    Fill(coll, {1, 2});
    // Growing from 2 adds four nil slots and sets Limit to exactly 6, not to a growth step.
    coll.SetCount(6);
    EXPECT_EQ(Keys(coll), (std::vector<int>{1, 2, -1, -1, -1, -1}));
    EXPECT_EQ(coll.Limit(), 6);
    // Dropping slots 1 to 5 destroys key 2, leaving one live item.
    coll.SetCount(1);
    EXPECT_EQ(TKeyItem::live, 1);
    coll.FreeAll();
    EXPECT_EQ(TKeyItem::live, 0);
    EXPECT_EQ(coll.Limit(), 0);
}

TEST_F(CollectionTest, SortedInsertOrdersAndRefusesDuplicates) {
    TKeyedColl coll;
    // Inserts land by key, giving 10, 20, 30.
    Fill(coll, {30, 10, 20});
    TrbCollection::Item duplicate = std::make_unique<TKeyItem>(20);
    // With duplicates off, the equal key is refused. Insert returns the index of the existing 20
    // and leaves the item with the caller.
    EXPECT_EQ(coll.Insert(std::move(duplicate)), 1);
    EXPECT_NE(duplicate, nullptr);
    EXPECT_EQ(Keys(coll), (std::vector<int>{10, 20, 30}));

    coll.SetDuplicates(true);
    auto* second = duplicate.get();
    // With duplicates on, the new item goes before the 20 already present.
    EXPECT_EQ(coll.Insert(std::move(duplicate)), 1); // before the equal keys
    EXPECT_EQ(coll.At(1), second);
    EXPECT_EQ(Keys(coll), (std::vector<int>{10, 20, 20, 30}));
}

// Search returns whether the key was found and always sets index: to the match, or else to the
// insertion point. For 25 in 10, 20, 20, 30 that point is 3. With duplicates it reports the first
// equal key, index 1 in 10, 20, 20, 20, 30. Without duplicates, any hit ends the search, so five
// 20s stop at the middle, index 2.
TEST_F(CollectionTest, SearchFindsKeysAndInsertionPoints) {
    struct Case {
        bool duplicates;
        std::vector<int> keys;
        int key;
        bool found;
        int index;
    };
    const Case cases[] = {
        {false, {}, 5, false, 0},
        {false, {10, 20, 30}, 20, true, 1},
        {false, {10, 20, 30}, 5, false, 0},
        {false, {10, 20, 30}, 25, false, 2},
        {false, {10, 20, 30}, 40, false, 3},
        {true, {10, 20, 20, 20, 30}, 20, true, 1},
        {true, {20, 20, 20, 20, 20}, 20, true, 0},
        {true, {10, 20, 20, 30}, 25, false, 3},
        // Without Duplicates the first hit ends the search.
        {false, {20, 20, 20, 20, 20}, 20, true, 2},
    };
    for (const Case& c : cases) {
        TKeyedColl coll;
        // Duplicates stay on while filling so that equal keys all go in; only then is the mode
        // under test set.
        coll.SetDuplicates(true);
        Fill(coll, c.keys);
        coll.SetDuplicates(c.duplicates);
        // The sentinel -9 shows that Search writes index even for an empty collection, where it
        // expects 0.
        int index = -9;
        EXPECT_EQ(coll.Search(&c.key, index), c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
    }
}

TEST_F(CollectionTest, SortedIndexOfAndFreeObj) {
    TKeyedColl coll;
    coll.SetDuplicates(true);
    Fill(coll, {10, 20, 20, 20});
    TKeyItem stranger(20);
    // With duplicates on, IndexOf looks for the object itself among equal keys, so an equal-keyed
    // stranger gives -1.
    EXPECT_EQ(coll.IndexOf(coll.At(3)), 3);
    EXPECT_EQ(coll.IndexOf(&stranger), -1);

    coll.SetDuplicates(false);
    // Without Duplicates IndexOf names the equal key, yet FreeObj frees only the object itself.
    EXPECT_EQ(coll.IndexOf(&stranger), 1);
    coll.FreeObj(&stranger);
    // The stranger is not held, so nothing is freed; only passing the held object at slot 1
    // removes one.
    EXPECT_EQ(coll.Count(), 4);
    coll.FreeObj(coll.At(1));
    EXPECT_EQ(coll.Count(), 3);
}

TEST_F(CollectionTest, BaseSortedCollectionKeepsInsertionOrder) {
    TrbSortedCollection coll;
    Fill(coll, {3, 1, 2});
    // The base class's ordering keeps every item in the order it was inserted.
    EXPECT_EQ(Keys(coll), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(coll.IndexOf(coll.At(0)), -1); // "less" for every pair never finds a key
}

TEST_F(CollectionTest, StreamRoundTrip) {
    TrbCollection coll;
    Fill(coll, {5, 4});
    coll.Insert(nullptr);
    // Nil slots and slot order survive the round trip.
    const auto copy = StreamableAs<TrbCollection>(RoundTrip(coll));
    EXPECT_EQ(Keys(*copy), (std::vector<int>{5, 4, -1}));

    TKeyedColl sorted;
    sorted.SetDuplicates(true);
    Fill(sorted, {7, 7});
    const auto sortedCopy = StreamableAs<TKeyedColl>(RoundTrip(sorted));
    // The duplicates flag is saved and restored, so both equal keys load back.
    EXPECT_TRUE(sortedCopy->Duplicates());
    EXPECT_EQ(Keys(*sortedCopy), (std::vector<int>{7, 7}));
}

TEST_F(CollectionTest, LoadingWithoutDuplicatesFreesTheRefusedItems) {
    TKeyedColl sorted;
    sorted.SetDuplicates(true);
    Fill(sorted, {7, 3, 7});
    sorted.SetDuplicates(false);
    const auto copy = StreamableAs<TKeyedColl>(RoundTrip(sorted));
    // The source holds 3, 7, 7 with duplicates now off, so loading refuses the second 7.
    EXPECT_EQ(Keys(*copy), (std::vector<int>{3, 7}));
    // Three originals plus two loaded items makes 5, so the refused item was destroyed during
    // loading.
    EXPECT_EQ(TKeyItem::live, 5);
}

TEST_F(CollectionTest, LoadingKeepsItemsAlreadyPresent) {
    TKeyedColl source;
    Fill(source, {2});
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    // SaveToStream and LoadFromStream are called directly, so no class record is written around
    // the collection.
    source.SaveToStream(stream);
    stream.Close();
    stream.OpenRead();
    TKeyedColl target;
    Fill(target, {1, 3});
    target.LoadFromStream(stream);
    // Loading inserts into the existing items rather than clearing them: 1, 3 plus 2 gives 1, 2,
    // 3.
    EXPECT_EQ(Keys(target), (std::vector<int>{1, 2, 3}));
}

// Item of a different class, never streamed here; the typed view must treat it like a nil slot.
class TOtherItem : public TrbStreamable {
public:
    std::string ClassName() const override { return "TCollOtherItem"; }
    void SaveToStream(TrbObjStream&) const override {}
    void LoadFromStream(TrbObjStream&) override {}
};

// The typed view is read before and after every kind of change: a view that kept what it cast
// before the change would show items that left, or miss those that came.
TEST_F(CollectionTest, TypedItemsFollowEveryChange) {
    TrbCollection coll;
    const TypedItems<TKeyItem> view;
    // Compares the view with a dynamic_cast of each slot. At must give the item, or nullptr for
    // nil slots and other classes. Present must list the non-null TKeyItems in slot order.
    // Out-of-range indices must give nullptr.
    const auto check = [&](const char* change) {
        std::vector<TKeyItem*> present;
        for (int i = 0; i < coll.Count(); ++i) {
            auto* item = dynamic_cast<TKeyItem*>(coll.At(i));
            EXPECT_EQ(view.At(coll, i), item) << change << " at " << i;
            if (item != nullptr)
                present.push_back(item);
        }
        EXPECT_EQ(view.Present(coll), present) << change;
        EXPECT_EQ(view.At(coll, coll.Count()), nullptr) << change;
        EXPECT_EQ(view.At(coll, -1), nullptr) << change;
    };
    // The changes run in order on one collection, each starting from the last state. For example,
    // 9, 1, 2, 3, other becomes 3, 1, 2, 9, other after the exchange, then 3, 2, 9, other after
    // the delete.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"empty", [] {}},
        {"insert",
         [&] {
             Fill(coll, {1, 2, 3});
         }},
        {"insert another class", [&] { coll.Insert(std::make_unique<TOtherItem>()); }},
        {"insert at the front", [&] { coll.AtInsert(0, std::make_unique<TKeyItem>(9)); }},
        {"exchange", [&] { coll.Exchange(0, 3); }},
        {"delete", [&] { coll.AtDelete(1).reset(); }},
        {"free", [&] { coll.AtFree(0); }},
        {"free the object", [&] { coll.FreeObj(coll.At(1)); }},
        {"grow with nil slots", [&] { coll.SetCount(4); }},
        {"shrink", [&] { coll.SetCount(1); }},
        {"free all", [&] { coll.FreeAll(); }},
        {"fill again",
         [&] {
             Fill(coll, {4, 5});
         }},
        {"delete all", [&] { coll.DeleteAll(); }},
    };
    for (const auto& [change, apply] : changes) {
        check(change); // the view is up to date before the change
        apply();
        check(change);
    }
}

} // namespace
} // namespace panolcd
