/*
 * Tests the object stream format and how it fails. A stream starts with a 16-byte header: the
 * "RBSTREAM" signature, a version word and the offset of the class table. Object records follow,
 * and Close appends the class table. Each record is a 16-bit class index, -1 for nil, followed by
 * the object's own data. The table maps each index to a class name, so reading resolves names
 * through the registry. The B builder assembles exact little-endian bytes for comparison and for
 * damaged input. Each failure kind raises its own exception type with a fixed message, passing
 * first through the overridable StreamError.
 */
#include "framework/persistence/collection.h"
#include "framework/persistence/objstream.h"
#include "framework/persistence/register.h"
#include "support/test_context.h"

#include <functional>
#include <gtest/gtest.h>

namespace panolcd {
namespace {

using ByteVec = std::vector<std::uint8_t>;

// A streamable with a number and a name; N selects its class name.
template <int N> class TTagged : public TrbStreamable {
public:
    // Counts live instances so that tests can check loaded copies get destroyed.
    static inline int live = 0;
    TTagged() { ++live; }
    TTagged(const TTagged&) = delete;
    ~TTagged() override { --live; }

    std::int32_t number = 0;
    std::string name;

    // N picks the name, and the names differ in letter case to test how the class table is
    // ordered.
    std::string ClassName() const override {
        static const char* const names[] = {"TStreamItem", "TCItem", "TbItem"};
        return names[N];
    }
    void InitDefaults() override { name = "?"; }
    void SaveToStream(TrbObjStream& s) const override {
        s.WriteNum(number);
        s.WriteStr(name);
    }
    void LoadFromStream(TrbObjStream& s) override {
        number = s.ReadNum<std::int32_t>();
        name = s.ReadStr();
    }
    // Copies number and name from a source of the same TTagged class.
    void Assign(const TrbStreamable& source) override {
        const auto& other = *StreamableAs<TTagged>(&source);
        number = other.number;
        name = other.name;
    }
};
using TStreamItem = TTagged<0>;

// Builds expected bytes. i16 writes the low byte first, and masking makes negative values two's
// complement, so i16(-1) is FF FF. i32 writes two i16 halves, low half first. str writes one
// length byte and then the characters. header writes the signature, the accepted version word and
// the class-table offset.
struct B {
    ByteVec v;
    B& raw(std::string_view s) {
        v.insert(v.end(), s.begin(), s.end());
        return *this;
    }
    B& i16(int x) { return raw(std::string{char(x & 0xFF), char((x >> 8) & 0xFF)}); }
    B& i32(std::int64_t x) { return i16(int(x & 0xFFFF)).i16(int((x >> 16) & 0xFFFF)); }
    B& str(std::string_view s) { return raw(std::string(1, char(s.size()))).raw(s); }
    B& header(int offset) { return raw("RBSTREAM").i32(0x10000).i32(offset); }
};

// Fails the test if no exception comes, and compares the message exactly. Exceptions of other
// types pass through and fail the test.
template <class E, class F> void ExpectError(F&& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "expected: " << message;
    } catch (const E& e) {
        EXPECT_EQ(e.what(), message);
    }
}

// Returns the whole closed stream, header and class table included.
ByteVec Written(const std::function<void(TrbObjStream&)>& fill) {
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    fill(stream);
    stream.Close();
    return stream.Bytes();
}

class ObjStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterPersistenceClasses();
        RegisterClass<TStreamItem>();
        RegisterClass<TTagged<1>>();
        RegisterClass<TTagged<2>>();
    }
};

TEST_F(ObjStreamTest, EmptyStreamIsTwentyBytes) {
    // 16 header bytes plus a 4-byte class count of 0 gives 20.
    EXPECT_EQ(Written([](TrbObjStream&) {}), B().header(16).i32(0).v);
}

TEST_F(ObjStreamTest, OneEmptyCollectionIsFortyTwoBytes) {
    TrbCollection empty;
    const ByteVec bytes = Written([&](TrbObjStream& s) { s.Put(&empty); });
    // The record takes 2 index bytes and 4 count bytes, so the table sits at 22. Adding 4 count
    // bytes, 2 index bytes, 1 length byte and 13 name bytes gives 42.
    EXPECT_EQ(bytes, B().header(22).i16(0).i32(0).i32(1).i16(0).str("TrbCollection").v);
    EXPECT_EQ(bytes.size(), 42u);
}

TEST_F(ObjStreamTest, NilRecordLeavesTheTargetAlone) {
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    stream.Put(nullptr);
    stream.Put(nullptr);
    stream.Close();
    // Each nil takes only its -1 index and adds no table entry, so the table is empty.
    EXPECT_EQ(stream.Bytes(), B().header(20).i16(-1).i16(-1).i32(0).v);

    stream.OpenRead();
    EXPECT_EQ(stream.Get(), nullptr);
    TStreamItem target;
    target.number = 7;
    // A nil record returns false and leaves the target untouched.
    EXPECT_FALSE(stream.GetInto(target));
    EXPECT_EQ(target.number, 7);
}

// Indices are handed out in order of first Put: TCItem gets 0 and TbItem gets 1. The table is
// written sorted by name with letter case ignored, and reading maps indices through it in either
// order.
TEST_F(ObjStreamTest, ClassesNumberedByFirstUseTableInCaseInsensitiveNameOrder) {
    TTagged<1> c;
    TTagged<2> b1, b2;
    const ByteVec bytes = Written([&](TrbObjStream& s) {
        s.Put(&c);
        s.Put(&b1);
        s.Put(&b2);
    });
    // Records: TCItem gets index 0, TbItem 1 (reused by the second TbItem); "TbItem" sorts
    // before "TCItem" only when letter case is ignored.
    const ByteVec records = B().i16(0).i32(0).str("").i16(1).i32(0).str("").i16(1).i32(0).str("").v;
    const ByteVec expected =
        B().header(16 + int(records.size()))
            .raw({reinterpret_cast<const char*>(records.data()), records.size()})
            .i32(2)
            .i16(1)
            .str("TbItem")
            .i16(0)
            .str("TCItem")
            .v;
    EXPECT_EQ(bytes, expected);

    TrbMemoryObjStream reader(bytes);
    reader.OpenRead();
    EXPECT_EQ(reader.Get()->ClassName(), "TCItem");
    EXPECT_EQ(reader.Get()->ClassName(), "TbItem");
}

// Covers fixed-size numbers, bool, short strings with one length byte, and long texts with a
// 32-bit length.
TEST_F(ObjStreamTest, PlainValuesRoundTrip) {
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    stream.WriteNum<std::int8_t>(-2);
    stream.WriteNum<std::uint16_t>(0xBEEF);
    stream.WriteNum<double>(2.5);
    stream.WriteBool(true);
    stream.WriteStr(std::string(300, 'x'));
    stream.WritePChar("");
    stream.WritePChar(std::string("ab\0cd", 5));
    stream.Close();
    const ByteVec& bytes = stream.Bytes();
    // The long texts: empty is a zero length alone, and a text ends at its first zero byte.
    EXPECT_EQ(ByteVec(bytes.begin() + 16 + 1 + 2 + 8 + 1 + 256, bytes.end() - 4),
              B().i32(0).i32(2).raw("ab").v);

    stream.OpenRead();
    EXPECT_EQ(stream.ReadNum<std::int8_t>(), -2);
    EXPECT_EQ(stream.ReadNum<std::uint16_t>(), 0xBEEF);
    EXPECT_EQ(stream.ReadNum<double>(), 2.5);
    EXPECT_TRUE(stream.ReadBool());
    // A short string keeps at most 255 characters, so the 300 written come back as 255.
    EXPECT_EQ(stream.ReadStr(), std::string(255, 'x'));
    EXPECT_EQ(stream.ReadPChar(), "");
    EXPECT_EQ(stream.ReadPChar(), "ab");

    // A length of 3 around an embedded zero reads back as "a"; the header offset counts 4 length
    // bytes and 3 text bytes.
    TrbMemoryObjStream zero(B().header(16 + 7).i32(3).raw(std::string("a\0b", 3)).i32(0).v);
    zero.OpenRead();
    EXPECT_EQ(zero.ReadPChar(), "a");
}

// Each bad header raises the same error. The offset must point past the 16 header bytes, and a
// stream that was never closed still has 0 there.
TEST_F(ObjStreamTest, HeaderIsValidated) {
    const ByteVec good = B().header(16).i32(0).v;
    const std::vector<std::pair<const char*, ByteVec>> cases = {
        {"signature", B().raw("RBSTREAN").i32(0x10000).i32(16).i32(0).v},
        {"version", B().raw("RBSTREAM").i32(0x10001).i32(16).i32(0).v},
        {"offset 0 (never closed)", B().header(0).i32(0).v},
        {"offset inside header", B().header(15).i32(0).v},
        {"negative offset", B().header(-16).i32(0).v},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        TrbMemoryObjStream stream(bytes);
        ExpectError<ErbObjStreamInvalid>([&] { stream.OpenRead(); }, "Invalid RBSTREAM Header");
        // The failed OpenRead leaves the stored header unread, so the offset still reads 0.
        EXPECT_EQ(stream.ClassTableOffset(), 0); // the held header is not replaced
    }
    TrbMemoryObjStream stream(good);
    EXPECT_NO_THROW(stream.OpenRead());
}

TEST_F(ObjStreamTest, UnfinishedWriteIsRefused) {
    TStreamItem item;
    TrbMemoryObjStream writer;
    writer.OpenWrite();
    writer.Put(&item);
    // Without Close the offset field still holds 0, so the bytes are refused.
    TrbMemoryObjStream reader(writer.Bytes());
    ExpectError<ErbObjStreamInvalid>([&] { reader.OpenRead(); }, "Invalid RBSTREAM Header");
}

TEST_F(ObjStreamTest, OperationsOutsideTheirModeFail) {
    TStreamItem item;
    const std::vector<std::pair<const char*, std::function<void(TrbMemoryObjStream&)>>> cases = {
        {"Get while closed", [](auto& s) { s.Get(); }},
        {"Put while closed", [&](auto& s) { s.Put(&item); }},
        {"Get while writing", [](auto& s) { s.OpenWrite(), s.Get(); }},
        {"Put while reading", [&](auto& s) { s.OpenRead(), s.Put(nullptr); }},
        {"OpenRead while reading", [](auto& s) { s.OpenRead(), s.OpenRead(); }},
        {"OpenRead while writing", [](auto& s) { s.OpenWrite(), s.OpenRead(); }},
        {"OpenWrite while writing", [](auto& s) { s.OpenWrite(), s.OpenWrite(); }},
    };
    for (const auto& [what, action] : cases) {
        SCOPED_TRACE(what);
        // The stream holds valid empty bytes, so the first OpenRead in a case succeeds and only
        // the call made in the wrong mode fails.
        TrbMemoryObjStream stream(B().header(16).i32(0).v);
        ExpectError<ErbObjStreamWrongMode>([&] { action(stream); }, "RBStream Mode Err");
        // After a mode error, Close still works and always returns the stream to Closed.
        EXPECT_NO_THROW(stream.Close());
        EXPECT_EQ(stream.Mode(), StreamMode::Closed);
    }
}

TEST_F(ObjStreamTest, EveryTruncationFailsWithReadError) {
    TrbCollection coll;
    // One item and one nil make the stream hold both kinds of record.
    coll.Insert(Create<TStreamItem>());
    coll.Insert(nullptr);
    const ByteVec bytes = Written([&](TrbObjStream& s) { s.Put(&coll); });
    // Every strict prefix is tried. OpenRead reads the header and then the table at the end of the
    // data, so every cut leaves one of them incomplete.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SCOPED_TRACE(length);
        TrbMemoryObjStream stream(ByteVec(bytes.begin(), bytes.begin() + long(length)));
        ExpectError<EReadError>([&] { stream.OpenRead(); }, "Stream read error");
    }
}

TEST_F(ObjStreamTest, DamagedCountsFailWithReadError) {
    // Builds a collection record whose item count is given. With 11 no item records follow, so
    // reading runs past the data.
    const auto collectionWithCount = [](std::int64_t count) {
        return B().header(22).i16(0).i32(count).i32(1).i16(0).str("TrbCollection").v;
    };
    const auto textWithLength = [](std::int64_t length) {
        // Builds a long text whose length is given. Only the 4 text bytes and the 4-byte table
        // follow it, so a length of 9 passes the end.
        return B().header(24).i32(length).raw("abcd").i32(0).v;
    };
    const std::vector<std::pair<const char*, std::function<void(TrbObjStream&)>>> cases = {
        {"class table count", [](auto&) {}},
        {"collection count", [](auto& s) { s.Get(); }},
        {"long text length", [](auto& s) { s.ReadPChar(); }},
    };
    const std::vector<std::vector<ByteVec>> damaged = {
        {B().header(16).i32(0x7FFFFFFF).v, B().header(16).i32(-1).v},
        {collectionWithCount(0x7FFFFFFF), collectionWithCount(-5), collectionWithCount(11)},
        {textWithLength(0x7FFFFFFF), textWithLength(-1), textWithLength(9)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        for (const ByteVec& bytes : damaged[i]) {
            SCOPED_TRACE(cases[i].first);
            TrbMemoryObjStream stream(bytes);
            ExpectError<EReadError>(
                [&] {
                    stream.OpenRead();
                    cases[i].second(stream);
                },
                "Stream read error");
        }
    }
}

TEST_F(ObjStreamTest, NestingIsBoundedAndDeepTreesAreFreedWithoutRecursion) {
    // Each level is a 6-byte collection record whose one item is the next level; the innermost
    // level holds 0 items. The table offset is therefore 16 + 6 * depth.
    const auto nested = [](int depth) {
        B b;
        b.header(16 + 6 * depth);
        for (int level = 0; level < depth; ++level)
            b.i16(0).i32(level + 1 < depth ? 1 : 0);
        return b.i32(1).i16(0).str("TrbCollection").v;
    };
    for (const int depth : {TrbObjStream::kMaxNesting, TrbObjStream::kMaxNesting + 1, 20000}) {
        SCOPED_TRACE(depth);
        TrbMemoryObjStream stream(nested(depth));
        stream.OpenRead();
        // Exactly kMaxNesting levels load; one level more, like 20000, fails with a read error.
        if (depth <= TrbObjStream::kMaxNesting)
            EXPECT_NE(stream.Get(), nullptr);
        else
            ExpectError<EReadError>([&] { stream.Get(); }, "Stream read error");
    }
    // Built in memory, a tree may nest deeper than any stream; freeing it takes no stack.
    auto root = std::make_unique<TrbCollection>();
    TrbCollection* inner = root.get();
    // Each level holds a child collection and one TStreamItem, giving 200000 live items.
    for (int level = 0; level < 200000; ++level) {
        auto child = std::make_unique<TrbCollection>();
        TrbCollection* next = child.get();
        inner->Insert(std::move(child));
        inner->Insert(Create<TStreamItem>());
        inner = next;
    }
    EXPECT_EQ(TStreamItem::live, 200000);
    // Destroying the root must reach every level, returning the count to 0.
    root.reset();
    EXPECT_EQ(TStreamItem::live, 0);
}

TEST_F(ObjStreamTest, ClassIndicesOutsideTheTableFail) {
    TrbMemoryObjStream table(B().header(16).i32(1).i16(5).str("TrbCollection").v);
    ExpectError<EListError>([&] { table.OpenRead(); }, "List index out of bounds (5)");

    for (int index : {1, 7, -2}) {
        TrbMemoryObjStream record(B().header(18).i16(index).i32(1).i16(0).str("TrbCollection").v);
        record.OpenRead();
        ExpectError<EListError>([&] { record.Get(); },
                                "List index out of bounds (" + std::to_string(index) + ")");
    }
}

TEST_F(ObjStreamTest, UnknownClassFailsAtOpen) {
    for (const char* name : {"TNobody", ""}) {
        TrbMemoryObjStream stream(
            B().header(16).i32(2).i16(0).str("trbcollection").i16(1).str(name).v);
        ExpectError<EClassNotFound>([&] { stream.OpenRead(); },
                                    std::string("Class ") + name + " not found");
    }
}

TEST_F(ObjStreamTest, MemoryBufferLivesUntilTheNextWrite) {
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    stream.WriteNum<std::int32_t>(42);
    stream.Close();
    stream.OpenRead();
    EXPECT_EQ(stream.ReadNum<std::int32_t>(), 42);
    stream.Close();
    // Reading again starts at the first byte, because the buffer is kept after Close.
    stream.OpenRead(); // rewinds
    EXPECT_EQ(stream.ReadNum<std::int32_t>(), 42);
    stream.Close();
    stream.OpenWrite();
    // OpenWrite replaces the buffer, so after Close only 20 bytes of empty stream remain.
    stream.Close();
    EXPECT_EQ(stream.Bytes().size(), 20u);

    EXPECT_EQ(stream.ReleaseBuffer().size(), 20u);
    // After ReleaseBuffer the stream holds no buffer, so OpenRead fails and the stream stays
    // Closed.
    ExpectError<ErbObjStream>([&] { stream.OpenRead(); }, "MemoryStream=nil");
    EXPECT_EQ(stream.Mode(), StreamMode::Closed);
}

class TWrappingStream : public TrbMemoryObjStream {
public:
    using TrbMemoryObjStream::TrbMemoryObjStream;
    std::vector<std::string> seen;

protected:
    // Receives each failure as an exception_ptr. It records the message and throws its own
    // Exception instead, so callers see the replacement.
    void StreamError(std::exception_ptr error) override {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            seen.push_back(e.what());
            throw Exception(std::string("APP: ") + e.what());
        }
    }
};

TEST_F(ObjStreamTest, FailuresPassThroughStreamError) {
    TWrappingStream stream(ByteVec{'R', 'B'});
    // Two bytes are too short for a header, which gives a read error.
    ExpectError<Exception>([&] { stream.OpenRead(); }, "APP: Stream read error");
    // No Close runs between the two calls, and the second one fails with a mode error.
    ExpectError<Exception>([&] { stream.OpenWrite(); }, "APP: RBStream Mode Err");
    EXPECT_EQ(stream.seen, (std::vector<std::string>{"Stream read error", "RBStream Mode Err"}));
}

TEST_F(ObjStreamTest, GetIntoAssignsAndFreesTheLoadedObject) {
    TStreamItem item;
    item.number = 5;
    TrbCollection coll;
    TrbMemoryObjStream stream;
    stream.OpenWrite();
    stream.Put(&item);
    // The same item is written twice, so two records can be read back.
    stream.Put(&item);
    stream.Close();
    stream.OpenRead();
    const int before = TStreamItem::live;
    TStreamItem target;
    EXPECT_TRUE(stream.GetInto(target));
    EXPECT_EQ(target.number, 5);
    // The second record loads but cannot be assigned to a collection.
    ExpectError<Exception>([&] { stream.GetInto(coll); },
                           "Cannot assign a TStreamItem to a TrbCollection");
    // Only target was added, so both loaded copies were destroyed, including the one whose Assign
    // failed.
    EXPECT_EQ(TStreamItem::live, before + 1);
}

TEST_F(ObjStreamTest, DestroyingAnOpenStreamSwallowsCloseErrors) {
    TStreamItem item;
    auto stream = std::make_unique<TrbMemoryObjStream>();
    stream->OpenWrite();
    stream->Put(&item);
    // Destruction still tries to close, and the failure must stay inside the destructor.
    stream->ReleaseBuffer(); // Close can no longer write its class table
    EXPECT_NO_THROW(stream.reset());
}

class ObjStreamFileTest : public testing::ContextTest {
protected:
    // Runs the base SetUp first, then registers the classes the file tests load.
    void SetUp() override {
        ContextTest::SetUp();
        RegisterPersistenceClasses();
        RegisterClass<TStreamItem>();
    }
    // Places each file in the fixture's temporary directory.
    std::string PathOf(const char* name) const { return (TempDir() / name).string(); }
};

TEST_F(ObjStreamFileTest, RoundTripAndCloseOnDestruction) {
    const std::string path = PathOf("DATA.STR");
    TrbSortedCollection coll;
    auto item = Create<TStreamItem>();
    item->number = -3;
    coll.Insert(std::move(item));
    {
        TrbFileObjStream stream(path);
        stream.OpenWrite();
        stream.Put(&coll);
        stream.WriteStr("end");
    } // never closed explicitly

    TrbFileObjStream stream(path);
    stream.OpenRead();
    const auto copy = stream.GetAs<TrbSortedCollection>();
    ASSERT_EQ(copy->Count(), 1);
    EXPECT_EQ(StreamableAs<TStreamItem>(copy->At(0))->number, -3);
    // Data written after the object record reads back in the same order after Get.
    EXPECT_EQ(stream.ReadStr(), "end");
    stream.Close();
    // After Close the stream no longer holds the underlying file stream.
    EXPECT_EQ(stream.GetStream(), nullptr);
}

TEST_F(ObjStreamFileTest, OpenFailuresNameTheFile) {
    const std::string missing = PathOf("MISSING.STR");
    const std::string noDir = PathOf("NODIR/NEW.STR");
    TrbFileObjStream reader(missing);
    // The failed open names the path and leaves the stream Closed.
    ExpectError<EFOpenError>([&] { reader.OpenRead(); }, "Cannot open file " + missing);
    EXPECT_EQ(reader.Mode(), StreamMode::Closed);
    TrbFileObjStream writer(noDir);
    ExpectError<EFCreateError>([&] { writer.OpenWrite(); }, "Cannot create file " + noDir);
    // A 300-character name is kept whole.
    EXPECT_EQ(TrbFileObjStream(std::string(300, 'n')).FileName(), std::string(300, 'n'));
}

TEST_F(ObjStreamFileTest, FailedFlushIsAWriteErrorButNotFromTheDestructor) {
    // On systems that have it, /dev/full opens but refuses every write with a disk-full error.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    TStreamItem item;
    {
        TrbFileObjStream stream("/dev/full");
        stream.OpenWrite();
        stream.Put(&item);
        // The buffered data reaches the device only at Close, so the write error appears there.
        ExpectError<EWriteError>([&] { stream.Close(); }, "Stream write error");
    }
    auto stream = std::make_unique<TrbFileObjStream>("/dev/full");
    stream->OpenWrite();
    // The same failure during destruction must not escape.
    EXPECT_NO_THROW(stream.reset());
}

} // namespace
} // namespace panolcd
