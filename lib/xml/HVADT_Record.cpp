/*
 * Keeps a record as one counted heap block: a header with the count and a schema handle, then the
 * packed field bytes. A new block has count 0 until the record taking it adds the first reference.
 * Constructing, copying and destroying walk the schema and let each datatype act at its field's
 * offset. Setting a field goes through MakeUnique first, so other records on the block keep their
 * values.
 */
#include "lib/xml/HVADT_Record.h"

#include <new>

// The header of a record's block; the field storage follows it.
struct HVADTRecord::DataBlock
{
    long ReferenceCount = 0;
    HVADTRecordSchema Schema;

    explicit DataBlock(const HVADTRecordSchema& aSchema) : Schema(aSchema) {}
    char* GetStorage() { return reinterpret_cast<char*>(this) + sizeof(DataBlock); }
};

namespace {

using DataBlock = HVADTRecord::DataBlock;

// A block for Schema whose fields are still to be constructed.
DataBlock* AllocateBlock(const HVADTRecordSchema& Schema)
{
    // For a char field followed by an int32_t this is 5 bytes, with the integer starting at byte 1
    // of the storage.
    const long RecordSize = Schema.GetRecordSize();
    void* Memory = ::operator new(sizeof(DataBlock) + RecordSize);
    return new (Memory) DataBlock(Schema);
}

DataBlock* NewDefaultBlock(const HVADTRecordSchema& Schema)
{
    DataBlock* Block = AllocateBlock(Schema);
    for (long i = 0; i < Schema.GetNumFields(); ++i)
        Schema.GetFieldDatatype(i)->ConstructAt(Block->GetStorage() + Schema.GetFieldOffset(i));
    return Block;
}

DataBlock* NewCopiedBlock(DataBlock* Source)
{
    const HVADTRecordSchema& Schema = Source->Schema;
    DataBlock* Block = AllocateBlock(Schema);
    for (long i = 0; i < Schema.GetNumFields(); ++i)
    {
        const long Offset = Schema.GetFieldOffset(i);
        Schema.GetFieldDatatype(i)->CopyConstructAt(Block->GetStorage() + Offset, Source->GetStorage() + Offset);
    }
    return Block;
}

// The empty record that default-constructed records share; lives until the program ends.
class EmptyRecordHolder
{
public:
    // The schema must be passed explicitly: the default constructor would enter HVADTRecord()
    // again while its static holder is still being made.
    EmptyRecordHolder() : Record(HVADTRecordSchema()) {}
    HVADTRecord Record;
};

} // namespace

HVADTRecord::HVADTRecord()
{
    static const EmptyRecordHolder Empty;
    // The holder keeps a reference of its own, so the count is at least 2 here and setting a field
    // copies the block instead of changing the shared one.
    Data = Empty.Record.Data;
    ++Data->ReferenceCount;
}

HVADTRecord::HVADTRecord(const HVADTRecordSchema& Schema) : Data(NewDefaultBlock(Schema))
{
    ++Data->ReferenceCount;
}

HVADTRecord::HVADTRecord(const HVADTRecord& Other) : Data(Other.Data)
{
    ++Data->ReferenceCount;
}

HVADTRecord& HVADTRecord::operator=(const HVADTRecord& Other)
{
    ++Other.Data->ReferenceCount;   // first, so that assigning a record to itself keeps its block
    Release(Data);
    Data = Other.Data;
    return *this;
}

HVADTRecord::~HVADTRecord()
{
    Release(Data);
}

void HVADTRecord::Release(DataBlock* Block)
{
    HVAssertText(Block->ReferenceCount > 0, "AccessReferenceCount (Data) > 0");
    if (--Block->ReferenceCount > 0)
        return;
    // This reference points into the block, so the fields must be destroyed before the header.
    const HVADTRecordSchema& Schema = Block->Schema;
    for (long i = 0; i < Schema.GetNumFields(); ++i)
    {
        void* Location = Block->GetStorage() + Schema.GetFieldOffset(i);
        HVAssert(Location);
        Schema.GetFieldDatatype(i)->DestroyAt(Location);
    }
    // Placement new on raw memory calls for this pair: an explicit destructor call, then the plain
    // operator delete.
    Block->~DataBlock();
    ::operator delete(Block);
}

long HVADTRecord::GetReferenceCount() const
{
    return Data->ReferenceCount;
}

const HVADTRecordSchema& HVADTRecord::GetSchema() const
{
    return Data->Schema;
}

const void* HVADTRecord::GetFieldLocation(long FieldIndex) const
{
    return Data->GetStorage() + Data->Schema.GetFieldOffset(FieldIndex);
}

void* HVADTRecord::GetWritableFieldLocation(long FieldIndex)
{
    return Data->GetStorage() + Data->Schema.GetFieldOffset(FieldIndex);
}

const HVADTDatatype& HVADTRecord::CheckedDatatype(long FieldIndex, long ValueSize) const
{
    const HVADTDatatype& Datatype = Data->Schema.GetFieldDatatype(FieldIndex);
    // Only sizes are compared: a float asked of an int32_t field passes, both being 4 bytes, so
    // the right T remains the caller's duty.
    HVAssertText(Datatype->GetSize() == ValueSize, "the value's type is the field's");
    return Datatype;
}

void HVADTRecord::MakeUnique()
{
    if (Data->ReferenceCount == 1)
        return;
    // The copy shares the schema body, which keeps the datatype reference taken by SetFieldValue
    // before this call valid.
    DataBlock* Copy = NewCopiedBlock(Data);
    ++Copy->ReferenceCount;
    Release(Data);
    Data = Copy;
}
