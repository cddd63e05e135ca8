// A record: a shared block of field values laid out by its schema, one allocation whatever the number of fields.
// Records are values compared by identity: two handles are equal when they share a block, which lets a holder
// skip passing on a record that has not changed. Setting a field of a shared record first copies the block.
#pragma once

#include "lib/core/HV_Debug.h"
#include "lib/xml/HVADT_RecordSchema.h"

class HVADTRecord
{
public:
    // Shares the program-wide empty record.
    HVADTRecord();
    // A new block with every field default-constructed.
    explicit HVADTRecord(const HVADTRecordSchema& Schema);
    HVADTRecord(const HVADTRecord& Other);
    HVADTRecord& operator=(const HVADTRecord& Other);
    ~HVADTRecord();

    bool operator==(const HVADTRecord& Other) const { return Data == Other.Data; }
    bool operator!=(const HVADTRecord& Other) const { return Data != Other.Data; }

    const HVADTRecordSchema& GetSchema() const;
    // The storage of a field; its value may start at any byte.
    const void* GetFieldLocation(long FieldIndex) const;

    // T must be the field's value type.
    template <class T>
    T GetFieldValue(long FieldIndex) const
    {
        const HVADTDatatype& Datatype = CheckedDatatype(FieldIndex, sizeof(T));
        T Value{};
        Datatype->Assign(&Value, GetFieldLocation(FieldIndex));
        return Value;
    }
    template <class T>
    void SetFieldValue(long FieldIndex, const T& Value)
    {
        const HVADTDatatype& Datatype = CheckedDatatype(FieldIndex, sizeof(T));
        MakeUnique();
        Datatype->Assign(GetWritableFieldLocation(FieldIndex), &Value);
    }

    long GetReferenceCount() const;

    struct DataBlock;

private:
    const HVADTDatatype& CheckedDatatype(long FieldIndex, long ValueSize) const;
    void* GetWritableFieldLocation(long FieldIndex);
    void MakeUnique();
    static void Release(DataBlock* Block);

    DataBlock* Data;
};
