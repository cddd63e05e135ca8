/*
 * Checks datatypes, record schemas and records, each building on the one before. A datatype
 * handles one value through an untyped pointer, a schema lays such values end to end, and a record
 * holds a block of them that its copies share until one is changed. The CRC tests compare what a
 * datatype feeds to a hasher with the CRC of bytes written out by hand. The sharing test plugs in
 * a datatype of its own that counts constructions and destructions, so that the lifetime of a
 * block can be seen from outside.
 */
#include "lib/core/HV_CRC.h"
#include "lib/core/HV_Exception.h"
#include "lib/xml/HVADT_CommonDatatypes.h"
#include "lib/xml/HVADT_Record.h"
#include "tests/support/TestSupport.h"
#include "tests/support/FailedAssertions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The CRC of the bytes the datatype adds for the value at Location, against the CRC of Expected.
uint32_t CRCOf(const HVADTDatatype& Datatype, const void* Location)
{
    HVCRCHasher Hasher;
    Datatype->AddToCRC(Hasher, Location);
    return Hasher.GetCRC();
}

// Gives the reference value for CRCOf: both start from a new hasher, so equal results mean that
// the datatype added these bytes in this order.
uint32_t CRCOfBytes(const std::vector<unsigned char>& Bytes)
{
    HVCRCHasher Hasher;
    Hasher.AddBytes(Bytes.data(), static_cast<int>(Bytes.size()));
    return Hasher.GetCRC();
}

// A datatype that counts how often values are made and destroyed, and in which order fields go.
struct Counters
{
    int Constructed = 0;
    int Destroyed = 0;
    std::vector<int> DestroyedTags;
};

// Values are three bytes without meaning; only the calls matter. The counters are held by
// reference, so they must outlive every schema and record that uses the datatype. The methods are
// const, yet may change the counters because constness does not reach through a reference member.
class CountingDatatypeRef : public HVADTDatatypeRef
{
public:
    CountingDatatypeRef(Counters& aCounts, int aTag) : Counts(aCounts), Tag(aTag) {}
    HVString GetName() const override { return "Counting"; }
    long GetSize() const override { return 3; }
    void ConstructAt(void* Location) const override
    {
        ++Counts.Constructed;
        std::memset(Location, 0, 3);
    }
    void CopyConstructAt(void* Location, const void* Source) const override
    {
        ++Counts.Constructed;
        std::memcpy(Location, Source, 3);
    }
    void DestroyAt(void*) const override
    {
        ++Counts.Destroyed;
        // Each field's datatype carries its own tag, so the list shows the order in which a
        // record's fields were destroyed.
        Counts.DestroyedTags.push_back(Tag);
    }
    void Assign(void* Target, const void* Source) const override { std::memcpy(Target, Source, 3); }
    bool IsEqual(const void* A, const void* B) const override { return std::memcmp(A, B, 3) == 0; }
    bool IsLess(const void* A, const void* B) const override { return std::memcmp(A, B, 3) < 0; }
    HVString FormatValue(const void*) const override { return "?"; }
    void AddToCRC(HVCRCHasher&, const void*) const override {}

private:
    Counters& Counts;
    int Tag;
};

} // namespace

TEST(HVADT_Datatypes, NamesAndSizesOfThePredefinedTypes)
{
    struct Expectation
    {
        const HVADTDatatype& Datatype;
        const char* Name;
        long Size;
    };
    // The sizes are those of the values inside a record. A text string takes one pointer there,
    // whatever its length, so its expected size follows the platform.
    const Expectation Table[] = {
        {HVADTChar, "Single Character", 1},
        {HVADTUInt8, "8-bit Unsigned Integer", 1},
        {HVADTInt16, "16-bit Integer", 2},
        {HVADTUInt16, "16-bit Unsigned Integer", 2},
        {HVADTInt32, "32-bit Integer", 4},
        {HVADTUInt32, "32-bit Unsigned Integer", 4},
        {HVADTFloat, "Single-Precision Floating Point Number", 4},
        {HVADTDouble, "Double-Precision Floating Point Number", 8},
        {HVADTBool, "Boolean", 1},
        {HVADTString, "Text String", static_cast<long>(sizeof(void*))},
        {HVADTTime, "Time", 4},
        {HVADTDate, "Date", 4},
        {HVADTPointInTime, "Point In Time", 8},
        {HVADTElapsedTime, "Elapsed Time", 8},
    };
    for (const Expectation& Each : Table)
    {
        EXPECT_EQ(HVString(Each.Name), Each.Datatype->GetName());
        EXPECT_EQ(Each.Size, Each.Datatype->GetSize()) << Each.Name;
        EXPECT_TRUE(Each.Datatype->IsTypical());
    }
    // The globals are the Instance handles' bodies.
    EXPECT_TRUE(HVADTString == HVADTStringDatatype::Instance());
    EXPECT_TRUE(HVADTChar != HVADTUInt8);
}

TEST(HVADT_Datatypes, FormatsValuesByTheDefaultFormatterAttributes)
{
    // Both parts are negative, but the text has a single sign in front: -2 days and -500 ms give
    // "- 2 days, 500 ms".
    const HVElapsedTime Negative(-2, -500);
    EXPECT_EQ(HVString("- 2 days, 500 ms"), HVADTElapsedTime->FormatValue(&Negative));
    const bool True = true;
    EXPECT_EQ(HVString("True"), HVADTBool->FormatValue(&True));
    const char Letter = 'q';
    EXPECT_EQ(HVString("q"), HVADTChar->FormatValue(&Letter));
    const uint8_t Byte = 200;
    EXPECT_EQ(HVString("200"), HVADTUInt8->FormatValue(&Byte));
    const int16_t Short = -12;
    EXPECT_EQ(HVString("-12"), HVADTInt16->FormatValue(&Short));
    const HVString Text = "text";
    EXPECT_EQ(Text, HVADTString->FormatValue(&Text));
}

TEST(HVADT_Datatypes, AddsValuesToTheCRCInMemoryOrder)
{
    // Single-byte numbers enter the CRC as four bytes. The signed -1 is widened with its sign to
    // FF FF FF FF, while the unsigned 255 below is filled with zeros to FF 00 00 00.
    const char MinusOne = -1;
    EXPECT_EQ(CRCOfBytes({0xFF, 0xFF, 0xFF, 0xFF}), CRCOf(HVADTChar, &MinusOne));
    const uint8_t Max = 255;
    EXPECT_EQ(CRCOfBytes({0xFF, 0x00, 0x00, 0x00}), CRCOf(HVADTUInt8, &Max));
    // Two-byte values are not widened, and the low byte comes first: 0x1234 adds 34 12.
    const uint16_t Word = 0x1234;
    EXPECT_EQ(CRCOfBytes({0x34, 0x12}), CRCOf(HVADTUInt16, &Word));
    const bool True = true;
    EXPECT_EQ(CRCOfBytes({0x01}), CRCOf(HVADTBool, &True));
    // Only the characters count: neither a length nor a terminating zero is added.
    const HVString Text = "ab";
    EXPECT_EQ(CRCOfBytes({'a', 'b'}), CRCOf(HVADTString, &Text));
}

TEST(HVADT_Datatypes, ComparesValues)
{
    // The values are chosen to catch a wrong signedness: read as unsigned, -5 would be 251 and no
    // longer less than 3.
    const char A = -5, B = 3;
    EXPECT_TRUE(HVADTChar->IsLess(&A, &B));   // signed
    // The reverse case: read as signed, 250 would be -6 and come before 3.
    const uint8_t C = 250, D = 3;
    EXPECT_TRUE(HVADTUInt8->IsLess(&D, &C));  // unsigned
    const bool False = false, True = true;
    EXPECT_TRUE(HVADTBool->IsLess(&False, &True));
    // Case matters for both order and equality; 'A' (65) sorts before 'a' (97).
    const HVString Apple = "Apple", apple = "apple";
    EXPECT_TRUE(HVADTString->IsLess(&Apple, &apple));
    EXPECT_FALSE(HVADTString->IsEqual(&Apple, &apple));
    const HVString Copy = "Apple";
    EXPECT_TRUE(HVADTString->IsEqual(&Apple, &Copy));
}

TEST(HVADT_RecordSchema, PacksFieldsWithoutGaps)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVADTRecordSchema Empty;
    EXPECT_EQ(0, Empty.GetRecordSize());

    HVADTRecordSchema Schema;
    Schema.AddField("c", HVADTChar);
    Schema.AddField("d", HVADTDouble);
    Schema.AddField("i", HVADTInt32);
    EXPECT_EQ(3, Schema.GetNumFields());
    // Each offset is the sum of the sizes before it, with no padding for alignment: the char takes
    // byte 0, the double bytes 1 to 8 and the integer bytes 9 to 12, which makes 13 in all.
    EXPECT_EQ(0, Schema.GetFieldOffset(0));
    EXPECT_EQ(1, Schema.GetFieldOffset(1));
    EXPECT_EQ(9, Schema.GetFieldOffset(2));
    EXPECT_EQ(13, Schema.GetRecordSize());
    EXPECT_EQ(1, Schema.FindField("d"));
    EXPECT_EQ(-1, Schema.FindField("x"));

    // A new field makes the layout stale; the next question recomputes it.
    Schema.AddField("b", HVADTBool);
    EXPECT_EQ(14, Schema.GetRecordSize());
    // Four fields have the indices 0 to 3, so 4 is the first one out of range.
    EXPECT_THROW(Schema.GetFieldOffset(4), HVException);
}

TEST(HVADT_Record, DefaultRecordsShareTheEmptyRecord)
{
    const HVADTRecord A;
    const HVADTRecord B;
    const HVADTRecord Copy(A);
    // Equality of records means sharing the same block, not holding equal values. A and B are
    // equal although neither was copied from the other, because default construction gives both
    // the same block.
    EXPECT_TRUE(A == B);
    EXPECT_TRUE(Copy == A);
    EXPECT_EQ(0, A.GetSchema().GetNumFields());

    // Records built separately differ even with equal schemas and values.
    HVADTRecordSchema Schema;
    EXPECT_TRUE(HVADTRecord(Schema) != HVADTRecord(Schema));
}

TEST(HVADT_Record, HoldsUnalignedValuesOfEveryKind)
{
    const ExpectedAssertions AssertionsUnderTest;
    HVADTRecordSchema Schema;
    // The one-byte flag comes first on purpose: it puts the string at offset 1 and leaves the
    // fields after it at odd offsets too, so values must be reachable without alignment.
    Schema.AddField("flag", HVADTBool);
    Schema.AddField("name", HVADTString);
    Schema.AddField("x", HVADTDouble);
    Schema.AddField("when", HVADTPointInTime);
    HVADTRecord Record(Schema);
    // The fields are constructed together with the record, so a string can be read before it is
    // set and is then empty.
    EXPECT_EQ(HVString(), Record.GetFieldValue<HVString>(1));

    // The template argument names the type stored in the field, as its size is checked against the
    // field's. Reading the 8-byte double as a 4-byte int32_t fails below.
    Record.SetFieldValue<HVString>(1, "pump");
    Record.SetFieldValue<double>(2, 2.5);
    Record.SetFieldValue<bool>(0, true);
    EXPECT_EQ(HVString("pump"), Record.GetFieldValue<HVString>(1));
    EXPECT_EQ(2.5, Record.GetFieldValue<double>(2));
    EXPECT_TRUE(Record.GetFieldValue<bool>(0));
    // A value of another size than the field's is refused.
    EXPECT_THROW(Record.GetFieldValue<int32_t>(2), HVException);
}

TEST(HVADT_Record, SettingASharedRecordCopiesItsBlock)
{
    HVADTRecordSchema Schema;
    Schema.AddField("name", HVADTString);
    HVADTRecord Original(Schema);
    Original.SetFieldValue<HVString>(0, "first");
    HVADTRecord Copy(Original);
    EXPECT_TRUE(Copy == Original);

    // The block has two owners at this point, so Copy gets one of its own before the write and
    // Original still reads "first".
    Copy.SetFieldValue<HVString>(0, "second");
    EXPECT_TRUE(Copy != Original);
    EXPECT_EQ(HVString("first"), Original.GetFieldValue<HVString>(0));
    EXPECT_EQ(HVString("second"), Copy.GetFieldValue<HVString>(0));

    // A schema shared with records is copied before it grows, so the records keep their layout.
    HVADTRecordSchema Grown = Original.GetSchema();
    Grown.AddField("more", HVADTDouble);
    EXPECT_EQ(1, Original.GetSchema().GetNumFields());
    EXPECT_EQ(HVString("first"), Original.GetFieldValue<HVString>(0));
}

TEST(HVADT_Record, CopiesShareAndTheLastReleaseDestroysEachFieldOnceInOrder)
{
    Counters Counts;
    HVADTRecordSchema Schema;
    Schema.AddField("a", HVADTDatatype(new CountingDatatypeRef(Counts, 1)));
    Schema.AddField("b", HVADTDatatype(new CountingDatatypeRef(Counts, 2)));
    {
        HVADTRecord Record(Schema);
        // One construction for each of the two fields. The count must still be 2 after the copies
        // and assignments below, which shows that they share the block instead of copying its
        // values.
        EXPECT_EQ(2, Counts.Constructed);
        HVADTRecord Copy(Record);
        HVADTRecord Other;
        Other = Record;
        Other = Other;   // self-assignment keeps it valid
        // Gives up one of three references to the counted block. Copy and Other still hold it, so
        // nothing is destroyed and the count is 2.
        Record = HVADTRecord();
        EXPECT_EQ(2, Counts.Constructed);
        EXPECT_EQ(0, Counts.Destroyed);
        EXPECT_EQ(2, Copy.GetReferenceCount());
    }
    // Leaving the scope released Copy and Other. Only the second release destroyed the block, one
    // call for each field, and the tags show field "a" going before "b".
    EXPECT_EQ(2, Counts.Destroyed);
    EXPECT_EQ((std::vector<int>{1, 2}), Counts.DestroyedTags);
}
