/*
 * Builds field lists and works out their packed layout on demand. Handles share a counted body;
 * AddField separates the handle from the others, appends the field and marks the layout out of
 * date. The next request for a size or an offset computes it again for all handles on that body.
 */
#include "lib/xml/HVADT_RecordSchema.h"

#include "lib/core/HV_Debug.h"

// ---- Body --------------------------------------------------------------------------------------------------

HVADTRecordSchemaRef::HVADTRecordSchemaRef(const HVADTRecordSchemaRef& Other)
    : NumFields(Other.NumFields), Fields(Other.Fields)
{
}

HVADTRecordSchemaRef::~HVADTRecordSchemaRef()
{
    HVAssert(ReferenceCount == 0);
}

void HVADTRecordSchemaRef::MakeConsistent()
{
    HVAssert(not Consistent);
    if (FieldOffsets.GetLength() != NumFields)
        FieldOffsets.Resize(NumFields);
    // Each field starts where the previous one ended: char, int32_t and double get offsets 0, 1
    // and 5, and the record size is 13.
    RecordSize = 0;
    for (long i = 0; i < NumFields; ++i)
    {
        FieldOffsets[i] = RecordSize;
        RecordSize += Fields[i].Datatype->GetSize();
    }
    Consistent = true;
}

// ---- Handle ------------------------------------------------------------------------------------------------

HVADTRecordSchema::HVADTRecordSchema() : Ref(new HVADTRecordSchemaRef)
{
    Ref->ReferenceCount = 1;
}

HVADTRecordSchema::HVADTRecordSchema(const HVADTRecordSchema& Other) : Ref(Other.Ref)
{
    ++Ref->ReferenceCount;
}

HVADTRecordSchema& HVADTRecordSchema::operator=(const HVADTRecordSchema& Other)
{
    ++Other.Ref->ReferenceCount;   // first, so that assigning a schema to itself keeps its body
    Release();
    Ref = Other.Ref;
    return *this;
}

HVADTRecordSchema::~HVADTRecordSchema()
{
    Release();
}

void HVADTRecordSchema::Release()
{
    HVAssert(Ref->ReferenceCount > 0);
    if (--Ref->ReferenceCount == 0)
        delete Ref;
}

void HVADTRecordSchema::MakeUnique()
{
    if (Ref->ReferenceCount == 1)
        return;
    // The copy constructor takes over only the fields, so the copy begins with count 0 and an
    // inconsistent layout.
    auto* Copy = new HVADTRecordSchemaRef(*Ref);
    Copy->ReferenceCount = 1;
    Release();
    Ref = Copy;
}

void HVADTRecordSchema::MakeConsistent() const
{
    // Writes through the pointer, so even a const schema can fill in its layout.
    if (not Ref->Consistent)
        Ref->MakeConsistent();
}

void HVADTRecordSchema::AddField(const HVString& Name, const HVADTDatatype& Datatype)
{
    HVAssert(not Datatype.IsNull());
    // Must come before the changes below, which would otherwise reach every handle on the body.
    MakeUnique();
    // The index is one past the last field, so this relies on the array growing by itself.
    Ref->Fields[Ref->NumFields] = HVADTFieldSchema{Name, Datatype};
    ++Ref->NumFields;
    Ref->Consistent = false;
}

const HVString& HVADTRecordSchema::GetFieldName(long FieldIndex) const
{
    HVAssert(FieldIndex < Ref->NumFields);
    return Ref->Fields[FieldIndex].Name;
}

const HVADTDatatype& HVADTRecordSchema::GetFieldDatatype(long FieldIndex) const
{
    // Bounds the index from above only; test a result of FindField for -1 before passing it on.
    HVAssert(FieldIndex < Ref->NumFields);
    return Ref->Fields[FieldIndex].Datatype;
}

long HVADTRecordSchema::GetRecordSize() const
{
    MakeConsistent();
    return Ref->RecordSize;
}

long HVADTRecordSchema::GetFieldOffset(long FieldIndex) const
{
    MakeConsistent();
    HVAssert(FieldIndex < Ref->NumFields);
    return Ref->FieldOffsets[FieldIndex];
}

long HVADTRecordSchema::FindField(const HVString& Name) const
{
    // AddField accepts repeated names; the first field of that name is the one found.
    for (long i = 0; i < Ref->NumFields; ++i)
        if (Ref->Fields[i].Name == Name)
            return i;
    return -1;
}
