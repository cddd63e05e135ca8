// A record schema: an ordered list of named, typed fields with a packed layout computed when first needed. A
// one-pointer handle on a counted body; adding a field to a schema that other handles share (records keep one)
// copies the body first, so an existing record's layout never changes.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_String.h"
#include "lib/xml/HVADT_DatatypeRef.h"

struct HVADTFieldSchema
{
    HVString Name;
    HVADTDatatype Datatype;
};

class HVADTRecordSchemaRef
{
public:
    HVADTRecordSchemaRef() = default;
    HVADTRecordSchemaRef(const HVADTRecordSchemaRef& Other);
    HVADTRecordSchemaRef& operator=(const HVADTRecordSchemaRef&) = delete;
    ~HVADTRecordSchemaRef();

    // Packs the fields in order without gaps; must not be consistent already.
    void MakeConsistent();

    long ReferenceCount = 0;
    long NumFields = 0;
    HVAutosizeArray<HVADTFieldSchema> Fields;
    bool Consistent = false;
    long RecordSize = 0;
    HVArray<long> FieldOffsets;
};

class HVADTRecordSchema
{
public:
    // No fields.
    HVADTRecordSchema();
    HVADTRecordSchema(const HVADTRecordSchema& Other);
    HVADTRecordSchema& operator=(const HVADTRecordSchema& Other);
    ~HVADTRecordSchema();

    // Appends a field; the layout is computed anew when next asked for.
    void AddField(const HVString& Name, const HVADTDatatype& Datatype);

    long GetNumFields() const { return Ref->NumFields; }
    const HVString& GetFieldName(long FieldIndex) const;
    const HVADTDatatype& GetFieldDatatype(long FieldIndex) const;
    // The bytes of a record's field storage, and a field's offset within it.
    long GetRecordSize() const;
    long GetFieldOffset(long FieldIndex) const;
    // The index of the field of that name, or -1.
    long FindField(const HVString& Name) const;

    // The same body.
    bool operator==(const HVADTRecordSchema& Other) const { return Ref == Other.Ref; }

private:
    void Release();
    void MakeUnique();
    void MakeConsistent() const;

    HVADTRecordSchemaRef* Ref;
};
