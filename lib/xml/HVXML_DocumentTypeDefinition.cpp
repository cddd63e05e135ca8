/*
 * Keeps the element, general entity and parameter entity declarations of a DTD in three tables
 * inside a counted body that handles share. Sharing works on two levels: a handle whose body has
 * other holders copies the body before it writes, and that copy shares the declarations, each
 * counted once per holding body. The declaring methods go through PrepareToDeclare and then
 * FindOrDeclare. AddAttributeDeclaration is the one method here that changes a stored element
 * declaration, so it separates both the body and the declaration first. Element lookups yield the
 * permissive declaration until DeclarationsMade is set.
 */
#include "lib/xml/HVXML_DocumentTypeDefinition.h"

#include "lib/core/HV_Debug.h"
#include "lib/xml/HVXML_DeclarationTable.h"

#include <limits>
#include <utility>

// ---- Body --------------------------------------------------------------------------------------------------

namespace {

// The order in which each table lists its declarations: that of a chained table of this many buckets.
constexpr int TableOrderBucketCount = 251;

template <class Declaration>
using DeclarationTable = HVXML_DeclarationTable<Declaration*>;

// Gives every declaration of Table one more holder.
template <class Declaration>
void AddReferences(const DeclarationTable<Declaration>& Table)
{
    // Copying a table copies only the pointers in it. Without this step two bodies would later
    // release one and the same holding.
    Table.ForEach([](Declaration* Each) { Each->AddReference(); });
}

// Gives up one holding per entry but leaves the pointers in the table, so the table must not be
// read afterwards.
template <class Declaration>
void ReleaseAll(const DeclarationTable<Declaration>& Table)
{
    Table.ForEach([](Declaration* Each) { Each->Release(); });
}

template <class Declaration>
Declaration* Find(const DeclarationTable<Declaration>& Table, const char* Name, int Length)
{
    // Table.Find yields the address of the slot, or null when the name is absent. The slot itself
    // holds a pointer, hence the two levels.
    Declaration* const* Found = Table.Find(Name, Length);
    return Found ? *Found : nullptr;
}

// Replaces a declaration that other holders share by a copy of this holder's own.
void MakeDeclarationUnique(HVXML_DTDElementDeclaration*& Held)
{
    // A count of 1 means that the holder of this slot is the only one, so the declaration can be
    // changed in place.
    if (Held->GetReferenceCount() == 1)
        return;
    HVXML_DTDElementDeclaration* Copy = Held->Clone();
    // The count was above 1, so the other holders keep the old declaration alive past this
    // release. Held refers to the slot itself, so the assignment below replaces the entry in its
    // body.
    Held->Release();
    Held = Copy;
}

} // namespace

class HVXML_DTDImp
{
public:
    // The shared declaration is held without const only to have one slot for it and for this body's own copy:
    // it is never changed, since the program's own count makes every change copy it first.
    HVXML_DTDImp()
        : NonvalidatedElementDeclaration(const_cast<HVXML_DTDElementDeclaration*>(HVXML_GetNonvalidatedElementDeclaration()))
    {
        // Pairs with the Release in the destructor, which runs whether the slot still holds the
        // shared declaration or this body's own copy.
        NonvalidatedElementDeclaration->AddReference();
    }

    // A body with the same declarations, each held once more.
    HVXML_DTDImp(const HVXML_DTDImp& Other)
        : DeclarationsMade(Other.DeclarationsMade), MaximumElementNesting(Other.MaximumElementNesting),
          ElementDeclarations(Other.ElementDeclarations),
          GeneralEntities(Other.GeneralEntities), ParameterEntities(Other.ParameterEntities),
          NonvalidatedElementDeclaration(Other.NonvalidatedElementDeclaration)
    {
        AddReferences(ElementDeclarations);
        AddReferences(GeneralEntities);
        AddReferences(ParameterEntities);
        NonvalidatedElementDeclaration->AddReference();
    }

    // A memberwise assignment would drop the held declarations without releasing them and take
    // over the count of another body.
    HVXML_DTDImp& operator=(const HVXML_DTDImp&) = delete;

    ~HVXML_DTDImp()
    {
        ReleaseAll(ElementDeclarations);
        ReleaseAll(GeneralEntities);
        ReleaseAll(ParameterEntities);
        NonvalidatedElementDeclaration->Release();
    }

    // Starts at 1 for the handle that creates the body. This holds for a copied body too, because
    // the copy constructor does not take over the other's count.
    long ReferenceCount = 1;
    // Once set it stays set, in copies of the body too. While it is false, ElementDeclarations is
    // empty.
    bool DeclarationsMade = false;
    long MaximumElementNesting = std::numeric_limits<long>::max();
    DeclarationTable<HVXML_DTDElementDeclaration> ElementDeclarations{TableOrderBucketCount};
    DeclarationTable<HVXML_DTDParsedEntityDeclaration> GeneralEntities{TableOrderBucketCount};
    DeclarationTable<HVXML_DTDParsedEntityDeclaration> ParameterEntities{TableOrderBucketCount};
    // What every name finds while nothing is declared: the shared permissive declaration, or this body's own
    // copy of it once attribute declarations were added to it.
    HVXML_DTDElementDeclaration* NonvalidatedElementDeclaration;
};

namespace {

// The declaration stored under Name, made by Make when there is none yet.
template <class Declaration, class MakeFunction>
Declaration* FindOrDeclare(DeclarationTable<Declaration>& Table, const HVString& Name, MakeFunction Make)
{
    return Table.FindOrInsert(Name, Make);
}

// The entities every DTD holds before anything is declared, with their replacement texts.
const char* const PredefinedEntities[][2] = {
    {"lt", "&#60;"}, {"gt", "&#62;"}, {"amp", "&#38;"}, {"apos", "&#39;"}, {"quot", "&#34;"}};

HVXML_DTDImp* NewBodyWithPredefinedEntities()
{
    auto* Body = new HVXML_DTDImp;
    // Inserted directly and not through the declaring methods, so DeclarationsMade stays false and
    // a new DTD still counts as having no declarations.
    for (const auto& Entity : PredefinedEntities)
        Body->GeneralEntities.Insert(Entity[0],
                                     new HVXML_DTDInternalParsedEntityDeclaration(ekInternal, Entity[0], Entity[1]));
    return Body;
}

} // namespace

// ---- Handle ------------------------------------------------------------------------------------------------

HVXML_DocumentTypeDefinition::HVXML_DocumentTypeDefinition() : Imp(NewBodyWithPredefinedEntities()) {}

HVXML_DocumentTypeDefinition::HVXML_DocumentTypeDefinition(const HVXML_DocumentTypeDefinition& Other) : Imp(Other.Imp)
{
    // Copying a handle costs one increment; the body is split at the first write. The count is a
    // plain long changed without locking, so handles that share a body must not be copied or
    // destroyed on two threads at once.
    ++Imp->ReferenceCount;
}

HVXML_DocumentTypeDefinition& HVXML_DocumentTypeDefinition::operator=(const HVXML_DocumentTypeDefinition& Other)
{
    ++Other.Imp->ReferenceCount;   // first, so that assigning a DTD to itself keeps its body
    Release();
    Imp = Other.Imp;
    return *this;
}

HVXML_DocumentTypeDefinition::~HVXML_DocumentTypeDefinition()
{
    Release();
}

// Leaves Imp pointing at the old body, which may be gone by then, so a caller that lives on has to
// set Imp next.
void HVXML_DocumentTypeDefinition::Release()
{
    if (--Imp->ReferenceCount == 0)
        delete Imp;
}

long HVXML_DocumentTypeDefinition::GetReferenceCount() const
{
    return Imp->ReferenceCount;
}

// With three handles on one body, the caller ends up with a copy counted 1 and the other two keep
// the old body at count 2. Imp may change here, so pointers into the tables must be fetched again
// afterwards.
void HVXML_DocumentTypeDefinition::MakeUnique()
{
    if (Imp->ReferenceCount == 1)
        return;
    HVAssert(Imp->ReferenceCount > 1);
    // The copy is made before the old holding is given up, so if the allocation throws, the handle
    // still has its old body and count.
    auto* Copy = new HVXML_DTDImp(*Imp);
    Release();
    Imp = Copy;
    HVAssert(Imp->ReferenceCount == 1);
}

// Entities count as declarations too: after DeclareInternalEntity alone, LookupElementDeclaration
// returns null for an element name instead of the permissive declaration. The flag is set even
// when the name turns out to be declared already.
void HVXML_DocumentTypeDefinition::PrepareToDeclare()
{
    MakeUnique();
    Imp->DeclarationsMade = true;
}

template <class Declaration, class... Arguments>
const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::DeclareElement(const HVString& Name,
                                                                                  Arguments&&... Args)
{
    // Has to come before Imp->ElementDeclarations is named, since it may replace Imp.
    PrepareToDeclare();
    // The explicit return type turns the new Declaration into the base class pointer that the
    // table stores.
    return FindOrDeclare(Imp->ElementDeclarations, Name, [&]() -> HVXML_DTDElementDeclaration* {
        return new Declaration(Name, std::forward<Arguments>(Args)...);
    });
}

const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::DeclareElementEmpty(const HVString& Name)
{
    return DeclareElement<HVXML_DTDImp_ElementDeclaration_Empty>(Name);
}

const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::DeclareElementAny(const HVString& Name)
{
    return DeclareElement<HVXML_DTDImp_ElementDeclaration_Any>(Name);
}

const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::DeclareElementMixed(
    const HVString& Name, HVReadOnlyIterator<HVString> ChildNames)
{
    return DeclareElement<HVXML_DTDImp_ElementDeclaration_Mixed>(Name, ChildNames);
}

const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::DeclareElementContent(
    const HVString& Name, const HVXML_ElementContentModel& Model)
{
    return DeclareElement<HVXML_DTDImp_ElementDeclaration_ElementContent>(Name, Model);
}

// Internal and external general entities share one table. An external declaration of a name
// already declared as internal therefore yields the internal one, and declaring lt again returns
// the predefined entity.
HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::DeclareInternalEntity(const HVString& Name,
                                                                                       const HVString& ReplacementText)
{
    PrepareToDeclare();
    return FindOrDeclare(Imp->GeneralEntities, Name, [&]() -> HVXML_DTDParsedEntityDeclaration* {
        return new HVXML_DTDInternalParsedEntityDeclaration(ekInternal, Name, ReplacementText);
    });
}

// Parameter entities have a table of their own, so %x; and &x; can both be declared without
// meeting.
HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::DeclareInternalParameterEntity(
    const HVString& Name, const HVString& ReplacementText)
{
    PrepareToDeclare();
    return FindOrDeclare(Imp->ParameterEntities, Name, [&]() -> HVXML_DTDParsedEntityDeclaration* {
        return new HVXML_DTDInternalParsedEntityDeclaration(ekInternalParameter, Name, ReplacementText);
    });
}

HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::DeclareExternalEntity(
    const HVString& Name, const HVURI& SystemURI, HVReadOnlyIterator<HVAbsoluteURI> Bases)
{
    PrepareToDeclare();
    return FindOrDeclare(Imp->GeneralEntities, Name, [&]() -> HVXML_DTDParsedEntityDeclaration* {
        return new HVXML_DTDExternalParsedEntityDeclaration(ekExternal, Name, SystemURI, Bases);
    });
}

HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::DeclareExternalParameterEntity(
    const HVString& Name, const HVURI& SystemURI, HVReadOnlyIterator<HVAbsoluteURI> Bases)
{
    PrepareToDeclare();
    return FindOrDeclare(Imp->ParameterEntities, Name, [&]() -> HVXML_DTDParsedEntityDeclaration* {
        return new HVXML_DTDExternalParsedEntityDeclaration(ekExternalParameter, Name, SystemURI, Bases);
    });
}

// Suppose two handles share a body whose declaration of p has count 1. MakeUnique gives this
// handle a body that also holds p, now at count 2. MakeDeclarationUnique then puts a clone into
// this body's slot, and the attribute goes to the clone while the other handle sees p unchanged.
// PrepareToDeclare is not called, so attributes added to a DTD without declarations leave
// HasDeclarations false.
const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::AddAttributeDeclaration(
    const HVString& ElementName, const HVXML_DTDAttributeDeclaration& Declaration)
{
    // One lookup, and a second only when the body is shared and copied first.
    auto FindHeld = [&]() -> HVXML_DTDElementDeclaration** {
        // Yields the slot and not the declaration, so that a clone can be put in its place.
        return Imp->DeclarationsMade ? Imp->ElementDeclarations.Find(ElementName) : &Imp->NonvalidatedElementDeclaration;
    };
    HVXML_DTDElementDeclaration** Held = FindHeld();
    // Tested before any copying, so an undeclared element leaves a shared body shared.
    if (not Held)
        return nullptr;
    if (Imp->ReferenceCount > 1)
    {
        MakeUnique();
        // The slot found first lies in the body that the other handles keep; writing through it
        // would change their DTD.
        Held = FindHeld();
    }
    MakeDeclarationUnique(*Held);
    (*Held)->AddAttributeDeclaration(Declaration);
    // When a clone was made, pointers from earlier lookups still refer to the old declaration,
    // which lacks this attribute.
    return *Held;
}

const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::LookupElementDeclaration(const HVString& Name) const
{
    return LookupElementDeclaration(Name.GetChars(), Name.GetLength());
}

const HVXML_DTDElementDeclaration* HVXML_DocumentTypeDefinition::LookupElementDeclaration(const char* Name,
                                                                                           int Length) const
{
    if (not Imp->DeclarationsMade)
        return Imp->NonvalidatedElementDeclaration;
    return Find(Imp->ElementDeclarations, Name, Length);
}

// Returns null for an undeclared name. Copied bodies hold the same entity objects and nothing here
// clones them, so a change made through the returned pointer shows in every DTD that shares the
// entity.
HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::FindGeneralEntity(const HVString& Name) const
{
    return FindGeneralEntity(Name.GetChars(), Name.GetLength());
}

HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::FindGeneralEntity(const char* Name, int Length) const
{
    return Find(Imp->GeneralEntities, Name, Length);
}

HVXML_DTDParsedEntityDeclaration* HVXML_DocumentTypeDefinition::FindParameterEntity(const HVString& Name) const
{
    return Find(Imp->ParameterEntities, Name.GetChars(), Name.GetLength());
}

// The test of the kind also turns away a parameter entity named lt, which has kind
// ekInternalParameter and lives in the other table.
bool HVXML_DocumentTypeDefinition::IsPredefinedEntity(const HVXML_DTDParsedEntityDeclaration& Entity)
{
    // The predefined entities come first in every DTD and the first declaration of a name stays, so a general
    // entity of one of their names is one of them.
    if (Entity.GetKind() != ekInternal)
        return false;
    for (const auto& Predefined : PredefinedEntities)
        if (Entity.GetName() == Predefined[0])
            return true;
    return false;
}

bool HVXML_DocumentTypeDefinition::HasDeclarations() const
{
    return Imp->DeclarationsMade;
}

long HVXML_DocumentTypeDefinition::GetMaximumElementNesting() const
{
    return Imp->MaximumElementNesting;
}

void HVXML_DocumentTypeDefinition::SetMaximumElementNesting(long Levels)
{
    HVAssert(Levels >= 1);
    // MakeUnique and not PrepareToDeclare: a nesting limit is no declaration, so a DTD with
    // nothing but a limit stays permissive.
    MakeUnique();
    Imp->MaximumElementNesting = Levels;
}

// Yields nothing while no element is declared: the permissive declaration lies outside the table,
// even after attributes were added to it.
HVReadOnlyIterator<HVXML_DTDElementDeclaration*> HVXML_DocumentTypeDefinition::GetElementDeclarationIterator() const
{
    return Imp->ElementDeclarations.GetIterator();
}
