// The command line. No module parses it itself: each module that wants an option declares a static element object
// (a flag, a flag with one parameter, or the final text), which registers itself when it is constructed, and the
// parser fills in the values at initialization stage 0. The words come from the system's command line (read as
// wide text: a word the code page cannot hold exactly is refused, never mapped to another name), from the
// default-options file beside the executable (its words go right after the program path) and from response files
// named with "-@" (their words replace the "-@" and the file name in place). Every word is offered to the
// registered elements; at stage 6 the first word that no element took is reported.
//
//     HVSimpleFlagCommandLineElement ShowXMLErrorsFlag("ShowXMLErrors", false);   // -ShowXMLErrors, +, -
//     HVOneParameterFlagCommandLineElement ControlStreamOption("controlstream", ""); // -controlstream data.dat
//     HVFinalTextCommandLineElement ProgramOrReportArgument("tamgui.gam");         // the last word
//
// Words are split at white space; a pair of double quotes groups a word and is removed. There are no escapes: a
// backslash is an ordinary character, so Windows paths are written as they are.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

#include <string>

// One option. Elements link themselves into one program-wide list when they are constructed; the parser offers
// them the words in that list's order, the most recently constructed element first.
class HVCommandLineElement
{
public:
    // One word of the command line.
    struct TokenElementType
    {
        HVString Text;        // without enclosing double quotes
        bool Taken = false;   // set when an element consumed the word
    };
    using TokenArray = HVArray<TokenElementType>;

    HVCommandLineElement();
    // Elements are meant to live for the whole run; one that goes earlier (a test's, for instance) leaves the
    // list, so the parser never meets a dead element.
    virtual ~HVCommandLineElement();
    HVCommandLineElement(const HVCommandLineElement&) = delete;
    HVCommandLineElement& operator=(const HVCommandLineElement&) = delete;

    // How many words, starting at Index, this element consumes; 0 when the word is not for it.
    virtual int Match(const TokenArray& Tokens, int NumTokens, int Index) = 0;

    // The list of every live element, most recently constructed first.
    static HVCommandLineElement* GetFirstElement();
    HVCommandLineElement* GetNextElement() const { return NextElement; }

private:
    HVCommandLineElement* NextElement = nullptr;
};

// A flag: "-" and the flag text, optionally followed by "+" (on) or "-" (off); the flag text is compared without
// regard to letter case. -help, -HELP and -help+ set it, -help- clears it.
class HVSimpleFlagCommandLineElement : public HVCommandLineElement
{
public:
    // FlagText is written without the leading minus.
    HVSimpleFlagCommandLineElement(const HVString& FlagText, bool DefaultValue);

    int Match(const TokenArray& Tokens, int NumTokens, int Index) override;
    bool GetValue() const { return Value; }
    const HVString& GetFlagText() const { return FlagText; }

private:
    bool Value;
    HVString FlagText;
};

// A flag followed by one word, its parameter, whatever that word looks like (it may begin with "-"). The flag's
// value tells whether the option was given.
class HVOneParameterFlagCommandLineElement : public HVSimpleFlagCommandLineElement
{
public:
    HVOneParameterFlagCommandLineElement(const HVString& FlagText, const HVString& DefaultParameter);

    // A flag that ends the command line fails with "Command line error - Unexpected end of command line".
    int Match(const TokenArray& Tokens, int NumTokens, int Index) override;
    // Called once a parameter has been stored; does nothing here.
    virtual void ParameterReceived();
    const HVString& GetParameter() const { return Parameter; }

private:
    HVString Parameter;
};

// The final file argument: the last word, when it does not begin with "-". At most one may exist.
class HVFinalTextCommandLineElement : public HVCommandLineElement
{
public:
    explicit HVFinalTextCommandLineElement(const HVString& DefaultText);
    ~HVFinalTextCommandLineElement() override;

    int Match(const TokenArray& Tokens, int NumTokens, int Index) override;
    const HVString& GetText() const { return Text; }

private:
    HVString Text;
};

// Builds the word list and offers it to the elements. The program's own parser lives from stage 0 to the end of
// stage 6 (HVCommandLineStage); tests make their own.
class HVCommandLineParser
{
public:
    using TokenElementType = HVCommandLineElement::TokenElementType;
    using TokenArray = HVCommandLineElement::TokenArray;

    HVCommandLineParser();

    // Parses the system's command line with the default-options file beside the executable.
    void Parse();
    // Parses the system's wide CommandLine as the 8-bit one below. Each of its words must convert exactly to the
    // code page (HV_CodePageNames.h): the first that does not fails with "Command line error - Characters outside
    // the code page", before any word is offered. The files' words are the code page's bytes already.
    void Parse(const std::wstring& CommandLine, const HVFileName& DefaultOptionsFile);
    // Parses CommandLine (its first word is the program path, which is never offered) with the words of
    // DefaultOptionsFile, when that file exists, inserted after the first word; then expands the response files
    // and offers every word to the elements. Fails with the command-line errors: a quote that does not close, "-@"
    // without a file name, a response file that does not exist or that names itself, directly or through others,
    // and a one-parameter flag without its parameter.
    void Parse(const HVString& CommandLine, const HVFileName& DefaultOptionsFile);
    // Fails with "Command line error - Unrecognized command line option" at the first word no element took.
    void CheckAllTokensTaken() const;

    int GetNumTokens() const { return NumTokens; }
    const TokenElementType& GetToken(int Index) const { return Tokens[Index]; }

    // Splits Text into words and inserts them at InsertionLocation (0..NumTokens), the words from there on moving
    // up; at location 0 the list is started afresh instead. Fails with "Command line error - Quotes do not close"
    // on a double quote that has no partner; the list is then unchanged.
    static void Tokenize(const HVString& Text, TokenArray& Tokens, int& NumTokens, int InsertionLocation);

    // The default-options file of a program: beside it, named by its base name followed by
    // "DefaultCommandLineOptions", with the extension "txt".
    static HVFileName GetDefaultOptionsFileName(const HVFileName& ExecutableFileName);

    // Response files may nest at most this deep.
    static constexpr int MaxResponseFileNesting = 32;

private:
    struct ResponseFileExpansion;

    // Starts the list afresh with the words of the system's command line.
    void TokenizeSystemCommandLine(const std::wstring& CommandLine);
    // Inserts the default options, expands the response files and offers the words.
    void ParseWords(const HVFileName& DefaultOptionsFile);
    void InsertFileWords(const HVFileName& File, int InsertionLocation);
    void ExpandResponseFile(int Index, HVArray<ResponseFileExpansion>& Open, int& NumOpen);
    void OfferToElements(int& Index);

    TokenArray Tokens;
    int NumTokens = 0;
};

// The stage callback of the command line, registered at static initialisation: stage 0 parses the system's
// command line, stage 6 reports the first word no element took and frees the word list.
void HVCommandLineStage(unsigned Stage);
