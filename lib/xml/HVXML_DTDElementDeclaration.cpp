/*
 * Answers whether content may stand in an element by dispatching on the declaration's class; a
 * rule that refuses records its message through Refuse and returns false. Progress through an
 * element lives in the caller's long, not in the declaration, and only element content uses it,
 * handing it to its content model. Attribute declarations sit in a table of the base class, with a
 * list of pointers into that table rebuilt on demand after a change. Clone makes a fresh object of
 * the same class and then copies the attributes through the base.
 */
#include "lib/xml/HVXML_DTDElementDeclaration.h"

#include "lib/xml/HVXML_ValidationError.h"

namespace {

HVString Quoted(const HVString& Text)
{
    return "\"" + Text + "\"";
}

// Gives false in every case, so that a validator can record its message and refuse in one return
// statement. Offset stays 0 except where the text check passes the index of the offending
// character.
bool Refuse(const HVString& Message, long Offset = 0)
{
    HVXML_SetLastValidationError(Message, Offset);
    return false;
}

// A declaration shared program-wide; the holder's count is released when the program ends, and the DTD
// bodies that still hold it release theirs.
class SharedDeclarationHolder
{
public:
    // Takes over the count of one that a new declaration starts with, so there is no AddReference
    // here; the destructor gives that same count back.
    explicit SharedDeclarationHolder(HVXML_DTDElementDeclaration* aDeclaration) : Declaration(aDeclaration) {}
    SharedDeclarationHolder(const SharedDeclarationHolder&) = delete;
    SharedDeclarationHolder& operator=(const SharedDeclarationHolder&) = delete;
    ~SharedDeclarationHolder() { Declaration->Release(); }

    const HVXML_DTDElementDeclaration* Get() const { return Declaration; }

private:
    HVXML_DTDElementDeclaration* Declaration;
};

} // namespace

// ---- Base --------------------------------------------------------------------------------------------------

void HVXML_DTDElementDeclaration::AddAttributeDeclaration(const HVXML_DTDAttributeDeclaration& Declaration)
{
    // A repeated name must leave here: going on, a rejected duplicate of type ID could become the
    // ID attribute's name although the table keeps the earlier declaration of another type.
    if (not AttributeDeclarations.Insert(Declaration.GetName(), Declaration))
        return;
    DefaultingAttributeDeclarationsValid = false;
    if (Declaration.GetType() == atID and IdAttributeName.IsNull())
        IdAttributeName = Declaration.GetName();
}

const HVXML_DTDAttributeDeclaration* HVXML_DTDElementDeclaration::LookupAttributeDeclaration(
    const HVString& AttributeName) const
{
    return AttributeDeclarations.Find(AttributeName);
}

const HVXML_DTDAttributeDeclaration* HVXML_DTDElementDeclaration::LookupAttributeDeclaration(const char* AttributeName,
                                                                                             int Length) const
{
    return AttributeDeclarations.Find(AttributeName, Length);
}

const std::vector<const HVXML_DTDAttributeDeclaration*>&
HVXML_DTDElementDeclaration::GetDefaultingAttributeDeclarations() const
{
    // The list holds pointers to the values in the table, not copies. It is rebuilt whole, in the
    // table's order, and only when a change has cleared the flag; otherwise the earlier list is
    // returned as it is.
    if (not DefaultingAttributeDeclarationsValid)
    {
        DefaultingAttributeDeclarations.clear();
        AttributeDeclarations.ForEach([this](const HVXML_DTDAttributeDeclaration& Each) {
            // Leaves out just #IMPLIED: a missing attribute of that kind is neither an error nor
            // given a value.
            if (Each.GetDefaultKind() == adRequired or Each.HasDefaultValue())
                DefaultingAttributeDeclarations.push_back(&Each);
        });
        DefaultingAttributeDeclarationsValid = true;
    }
    return DefaultingAttributeDeclarations;
}

HVReadOnlyIterator<HVXML_DTDAttributeDeclaration> HVXML_DTDElementDeclaration::GetAttributeDeclarationIterator() const
{
    return AttributeDeclarations.GetIterator();
}

void HVXML_DTDElementDeclaration::CopyAttributeDeclarationsFrom(const HVXML_DTDElementDeclaration& Other)
{
    AttributeDeclarations = Other.AttributeDeclarations;
    IdAttributeName = Other.IdAttributeName;
    // The table assignment destroys the old entries, so pointers collected earlier would dangle;
    // clearing the flag has the list rebuilt before it is next handed out.
    DefaultingAttributeDeclarationsValid = false;
}

// ---- EMPTY -------------------------------------------------------------------------------------------------

HVXML_DTDElementDeclaration* HVXML_DTDImp_ElementDeclaration_Empty::Clone() const
{
    auto* Copy = new HVXML_DTDImp_ElementDeclaration_Empty(GetName());
    Copy->CopyAttributeDeclarationsFrom(*this);
    return Copy;
}

bool HVXML_DTDImp_ElementDeclaration_Empty::ValidateChildElement(const HVString&, long&) const
{
    return Refuse("The XML element " + Quoted(GetName()) + " cannot contain any content.");
}

// The text is not looked at, so a call with an empty string is refused too.
bool HVXML_DTDImp_ElementDeclaration_Empty::ValidateText(const HVString&, long&) const
{
    return Refuse("The XML element " + Quoted(GetName()) + " cannot contain any content.");
}

bool HVXML_DTDImp_ElementDeclaration_Empty::ValidateEndOfElement(long&) const
{
    return true;
}

// ---- ANY ---------------------------------------------------------------------------------------------------

HVXML_DTDElementDeclaration* HVXML_DTDImp_ElementDeclaration_Any::Clone() const
{
    auto* Copy = new HVXML_DTDImp_ElementDeclaration_Any(GetName());
    Copy->CopyAttributeDeclarationsFrom(*this);
    return Copy;
}

bool HVXML_DTDImp_ElementDeclaration_Any::ValidateChildElement(const HVString&, long&) const
{
    return true;
}

bool HVXML_DTDImp_ElementDeclaration_Any::ValidateText(const HVString&, long&) const
{
    return true;
}

bool HVXML_DTDImp_ElementDeclaration_Any::ValidateEndOfElement(long&) const
{
    return true;
}

HVXML_DTDElementDeclaration* HVXML_DTDImp_ElementDeclaration_Nonvalidating::Clone() const
{
    // Needed although the rule is inherited: the parent's Clone would make a plain ANY declaration
    // and lose the class.
    auto* Copy = new HVXML_DTDImp_ElementDeclaration_Nonvalidating(GetName());
    Copy->CopyAttributeDeclarationsFrom(*this);
    return Copy;
}

// ---- Mixed -------------------------------------------------------------------------------------------------

HVXML_DTDImp_ElementDeclaration_Mixed::HVXML_DTDImp_ElementDeclaration_Mixed(const HVString& aName,
                                                                             HVReadOnlyIterator<HVString> ChildNames)
    : HVXML_DTDElementDeclaration(aName)
{
    // The loop below walks the same iterator, so this relies on the count leaving ChildNames at
    // its start.
    const int NumNames = HVCountElements(ChildNames);
    if (NumNames == 0)
        return;
    AllowedElements = new HVSet<HVString>(NumNames);
    // A name listed twice is harmless: (#PCDATA | a | a)* counts two names but leaves one in the
    // set.
    for (; ChildNames.IsValid(); ChildNames.Advance())
        AllowedElements->InsertOrReplace(*ChildNames);
}

HVXML_DTDImp_ElementDeclaration_Mixed::~HVXML_DTDImp_ElementDeclaration_Mixed()
{
    delete AllowedElements;
}

HVXML_DTDElementDeclaration* HVXML_DTDImp_ElementDeclaration_Mixed::Clone() const
{
    auto* Copy = new HVXML_DTDImp_ElementDeclaration_Mixed(GetName());
    Copy->CopyAttributeDeclarationsFrom(*this);
    // The set is copied, not shared, because each declaration deletes its own in its destructor;
    // two holding one pointer would delete it twice.
    if (AllowedElements)
        Copy->AllowedElements = new HVSet<HVString>(*AllowedElements);
    return Copy;
}

bool HVXML_DTDImp_ElementDeclaration_Mixed::ValidateChildElement(const HVString& ElementName, long&) const
{
    // With only #PCDATA allowed the set is null, so the first test fails and each child is
    // refused.
    if (AllowedElements and AllowedElements->ContainsKey(ElementName))
        return true;
    return Refuse("The XML element " + Quoted(ElementName) + " cannot appear in the content of the XML element " +
                  Quoted(GetName()) + ".");
}

bool HVXML_DTDImp_ElementDeclaration_Mixed::ValidateText(const HVString&, long&) const
{
    return true;
}

bool HVXML_DTDImp_ElementDeclaration_Mixed::ValidateEndOfElement(long&) const
{
    return true;
}

// ---- Element content ---------------------------------------------------------------------------------------

HVXML_DTDImp_ElementDeclaration_ElementContent::HVXML_DTDImp_ElementDeclaration_ElementContent(
    const HVString& aName, const HVXML_ElementContentModel& aModel)
    : HVXML_DTDElementDeclaration(aName), ContentModel(aModel)
{
    // Validation of each element starts from this state, so an unfinished model is caught when the
    // declaration is made, not at the first child.
    HVAssertText(ContentModel.GetInitialState() >= 0, "the content model is finished");
}

HVXML_DTDElementDeclaration* HVXML_DTDImp_ElementDeclaration_ElementContent::Clone() const
{
    auto* Copy = new HVXML_DTDImp_ElementDeclaration_ElementContent(GetName(), ContentModel);
    Copy->CopyAttributeDeclarationsFrom(*this);
    return Copy;
}

bool HVXML_DTDImp_ElementDeclaration_ElementContent::ValidateChildElement(const HVString& ElementName,
                                                                          long& State) const
{
    // State is the caller's variable: one declaration serves all open elements of its name, nested
    // ones included, so the position cannot be kept in the model.
    if (ContentModel.AdvanceState(ElementName, State))
        return true;
    return Refuse("The XML element " + Quoted(ElementName) + " cannot appear at this location.");
}

bool HVXML_DTDImp_ElementDeclaration_ElementContent::ValidateText(const HVString& Text, long&) const
{
    // Stops at the first character that is not white space and reports its index: for two spaces
    // followed by x the offset is 2. Empty text passes.
    for (int i = 0; i < Text.GetLength(); ++i)
    {
        const char Ch = Text[i];
        if (Ch != ' ' and Ch != '\n' and Ch != '\r' and Ch != '\t')
            return Refuse("The XML element " + Quoted(GetName()) +
                              " cannot contain any text other than whitespace characters (i.e., space, newline, "
                              "carriage return, and tab characters).",
                          i);
    }
    return true;
}

bool HVXML_DTDImp_ElementDeclaration_ElementContent::ValidateEndOfElement(long& State) const
{
    // Catches content that is right so far but incomplete, such as an element declared (a, b) that
    // closes after a. No child is at fault, so the message names the closing element.
    if (ContentModel.IsEndAllowed(State))
        return true;
    return Refuse("Additional XML elements expected before the close of element " + Quoted(GetName()) + ".");
}

// ---- Shared declarations and validation state --------------------------------------------------------------

const HVXML_DTDElementDeclaration* HVXML_GetNonvalidatedElementDeclaration()
{
    // Built at the first call; later calls return the same object. The holder keeps one count for
    // itself, so whoever will call Release on the declaration must first call AddReference.
    static const SharedDeclarationHolder Fallback(new HVXML_DTDImp_ElementDeclaration_Nonvalidating("NonvalidatedElement"));
    return Fallback.Get();
}

namespace {

const HVXML_DTDElementDeclaration* DocumentLevelDeclaration()
{
    static const SharedDeclarationHolder Dummy(new HVXML_DTDImp_ElementDeclaration_Any("Dummy"));
    return Dummy.Get();
}

} // namespace

HVXML_DTDElementValidationState::HVXML_DTDElementValidationState()
    : HVXML_DTDElementValidationState(DocumentLevelDeclaration())
{
}

// aDeclaration is used at once and must not be null. As no count is taken, it must also outlive
// this state.
HVXML_DTDElementValidationState::HVXML_DTDElementValidationState(const HVXML_DTDElementDeclaration* aDeclaration)
    : Declaration(aDeclaration), State(aDeclaration->GetInitialValidationState())
{
}

// The message is kept program-wide, not per state: a later refusal under another element replaces
// it, so read it straight after the refusal.
HVString HVXML_DTDElementValidationState::GetErrorMessage() const
{
    return HVXML_GetLastValidationErrorMessage();
}

long HVXML_DTDElementValidationState::GetErrorOffset() const
{
    return HVXML_GetLastValidationErrorOffset();
}
