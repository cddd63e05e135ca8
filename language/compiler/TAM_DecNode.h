// One top-level declaration of the program: its name, where its text came from and the identifier information
// that compiling it produced. Declared here with what the runtime core reads of it (error reports and the record
// of stack frames name declarations, files and lines); the declaration module adds its compilation.
#pragma once

#include "language/compiler/TAM_IdentifierInfo.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

class DecNode
{
public:
    DecNode() = default;
    DecNode(const DecNode&) = delete;
    DecNode& operator=(const DecNode&) = delete;
    virtual ~DecNode() { delete IdInfo; }

    // Lower-cased; for a member body the class name, a period and the member name.
    const HVString& GetName() const { return Name; }
    void SetName(const HVString& aName) { Name = aName; }
    // The source file the text came from, or "RESOURCE:" and a resource name.
    const HVString& GetFileName() const { return FileName; }
    void SetFileName(const HVString& aFileName) { FileName = aFileName; }
    // The lines of the file before the declaration's first line: a line counted from 1 within the declaration
    // plus this is the line in the file.
    long GetLine() const { return Line; }
    void SetLine(long aLine) { Line = aLine; }
    // The declaration's text.
    const HVString& GetSource() const { return Source; }
    void SetSource(const HVString& aSource) { Source = aSource; }
    // The declaration's head without its body and member options (for a member body, the member's prototype).
    HVString GetPrototypeText() const;

    // Takes Info as its own, deleting the one it held.
    void SetIdInfo(IdentifierInfo* Info)
    {
        if (Info != IdInfo)
            delete IdInfo;
        IdInfo = Info;
    }
    IdentifierInfo* GetIdInfo() const
    {
        HVAssert(IdInfo);
        return IdInfo;
    }
    // A member slot, member function or member procedure.
    bool IsClassMember() const
    {
        HVAssertText(IdInfo != nullptr, "IdInfo != NULL");
        if (!IdInfo)
            return false;
        const DecCategory Category = IdInfo->GetDecCategory();
        return Category == decSlotMember or Category == decFunctionMember or Category == decProcedureMember;
    }

private:
    HVString Name;
    HVString FileName;
    long Line = 0;
    HVString Source;
    IdentifierInfo* IdInfo = nullptr;
};
