// The control-technology data file (PRQZOVF format): any number of new chemicals for the user-defined chemical
// library, each ended by the word END after the last one, then one control-stream case study. Only white space and
// comments may follow the case study's final END; the end of the file may follow it directly.
//
// TAMGUI_Wizards_InputFileParser is the token reader: white space separates tokens and '#' starts a comment that
// runs to the end of its line; a token is a quoted string ("..." with the escapes {n} for a newline and {"} {{} {}}
// for those characters; any other character after '{' keeps the bracket), a word (letters, digits, '_'), or a
// number (digits and + - . e E). The end of the file ends a token. A line ends with a line feed, a carriage return
// and a line feed, or a carriage return alone: files from any system read alike. Errors are HVExceptions whose
// message ends, once, with the line and the file's absolute name.
//
// What is read is checked before anything goes into the model, so that a refusal names the line: every real is one
// a Float of the model can hold (a pollutant's property may also be below -9.89e99, which leaves it undefined), each
// text can stand where the command streams write it, and each pollutant of the case study is a chemical the model
// knows.
//
// The reader knows a quoted string from a word, so only the bare word END (in any letter case) ends a list: a
// chemical named "END" in quotes is a chemical.
#pragma once

#include "workbench/TAMGUI_AddPollutantGeneration.h"
#include "workbench/TAMGUI_ControlTechnologyAnswers.h"

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

class TAMGUI_Wizards_InputFileParser
{
public:
    // Reads the whole file (HVReadFileContents's errors) and goes to its first character.
    explicit TAMGUI_Wizards_InputFileParser(const HVFileName& FileName);
    // A text as if read from FileName, which only the messages name.
    TAMGUI_Wizards_InputFileParser(const HVString& Text, const HVFileName& FileName);

    // The next token's value, or the one pushed back.
    HVString GetToken();
    // At most one token is held; an empty string is a token like any other.
    void PushBackToken(const HVString& Token, bool Quoted);
    // Whether the token GetToken returned last was a quoted string.
    bool WasTokenQuoted() const { return TokenQuoted; }

    long ReadInteger(long Min, long Max);
    double ReadReal(double Min, double Max);
    HVString ReadString() { return GetToken(); }
    // A string that Check accepts: Check throws an HVException naming FieldName for one it refuses.
    HVString ReadCheckedString(void (*Check)(const HVString& Text, const HVString& FieldName),
                               const HVString& FieldName);
    // Reads a token: true for the word END in any letter case; otherwise it is pushed back.
    bool IsEndMarker();

    // After the last record: only white space and comments may remain.
    void ExpectEndOfFile();

    // Throws "Error reading file" with Text and where it occurred.
    [[noreturn]] void RaiseError(const HVString& Text) const;
    // "The floating point value V is out of range.  The value must be between Min and Max".
    static HVString DescribeRealOutOfRange(double Value, double Min, double Max);

private:
    // What Step returns; an HVException it throws gets where it occurred added to its message.
    template <class StepType>
    auto WithErrorContext(StepType Step) const -> decltype(Step());
    void Advance();
    // "Unexpected end of file" when the text has no character left.
    void RequireCharacter() const;
    void SkipWhiteSpaceAndComments();
    HVString ReadQuotedString();
    HVString ReadWhile(bool (*Belongs)(char Ch));
    // "This error occurred at line N of file F".
    HVString GetErrorContext() const;

    HVFileName FileName;
    HVString Text;
    HVString PushedBackToken;
    bool HasPushedBackToken = false;
    bool PushedBackTokenQuoted = false;
    bool TokenQuoted = false;
    long Length = 0;
    long Position = -1;
    // The line of the current character; a line feed belongs to the line it ends. Every line end is a line feed
    // in Text.
    long Line = 1;
    // Current is the character at Position; past the last character AtEnd is set (a NUL byte is a character).
    char Current = 0;
    bool AtEnd = false;
};

// What becomes of the records as they are read, one by one: each chemical is added before the next record is read.
class TAMGUI_DataFileRecordSink
{
public:
    virtual ~TAMGUI_DataFileRecordSink();
    virtual void AddPollutant(const PollutantParametersType& Pollutant) = 0;
    // Whether the model has a chemical of this name (one of the file's own chemicals already added counts).
    virtual bool HasChemical(const HVString& ChemicalName) = 0;
    virtual void BuildCaseStudy(const CaseStudyParametersType& CaseStudy) = 0;
};

// The records of the file, in order. The fixed units of the format are set; a pollutant's fields that its
// category does not read stay undefined (reals) or not specified. The case study's chemicals are looked up in
// Chemicals as they are read.
PollutantParametersType ReadPollutantRecord(TAMGUI_Wizards_InputFileParser& Parser);
CaseStudyParametersType ReadControlStreamRecord(TAMGUI_Wizards_InputFileParser& Parser,
                                                TAMGUI_DataFileRecordSink& Chemicals);
void ReadControlTechnologyDataFile(TAMGUI_Wizards_InputFileParser& Parser, TAMGUI_DataFileRecordSink& Sink);
