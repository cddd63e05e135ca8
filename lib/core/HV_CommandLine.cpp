#include "lib/core/HV_CommandLine.h"

#include "lib/core/HVLOW_WINBASE.h"
#include "lib/core/HV_CodePageNames.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_DeviceNames.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_FileUtilities.h"
#include "lib/core/HV_Initialization.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The head of the element list. Elements are static objects of many files, constructed in an order no one
// fixes; a function-local static exists before the first of them links itself in.
HVCommandLineElement*& FirstElement()
{
    static HVCommandLineElement* Head = nullptr;
    return Head;
}

int& NumFinalTextInstances()
{
    static int Count = 0;
    return Count;
}

const char* const ResponseFileOption = "-@";

template <class CharType> bool IsCommandLineWhiteSpace(CharType Ch)
{
    return Ch == ' ' or Ch == '\t' or Ch == '\n' or Ch == '\v' or Ch == '\f' or Ch == '\r';
}

[[noreturn]] void ThrowCommandLineError(const HVString& Title, const HVString& Message, int Line)
{
    throw HVException("Command line error - " + Title, Message, "HV_CommandLine", Line);
}

// Hands each word of the text from P to End to AddWord as the range of its characters. The rules look at nothing
// but white space and double quotes, so they split the system's wide command line as they split 8-bit text.
template <class CharType, class AddWordFunction>
void SplitIntoWords(const CharType* P, const CharType* const End, AddWordFunction AddWord)
{
    for (;;)
    {
        while (P < End and IsCommandLineWhiteSpace(*P))
            ++P;
        if (P == End)
            break;
        const CharType* Start = P;
        if (*P == '"')
        {
            Start = ++P;
            while (P < End and *P != '"')
                ++P;
            if (P == End)
                ThrowCommandLineError("Quotes do not close",
                                      "While parsing a command line, an opening double-quote character \" was "
                                      "encountered that did not have a matching closing double-quote character.",
                                      __LINE__);
            AddWord(Start, P);
            ++P;   // text right after the closing quote starts a new word
        }
        else
        {
            while (P < End and not IsCommandLineWhiteSpace(*P) and *P != '"')
                ++P;
            AddWord(Start, P);
        }
    }
}

} // namespace

// ---- Elements ---------------------------------------------------------------------------------------------------

HVCommandLineElement::HVCommandLineElement() : NextElement(FirstElement())
{
    FirstElement() = this;
}

HVCommandLineElement::~HVCommandLineElement()
{
    for (HVCommandLineElement** Link = &FirstElement(); *Link; Link = &(*Link)->NextElement)
        if (*Link == this)
        {
            *Link = NextElement;
            break;
        }
}

HVCommandLineElement* HVCommandLineElement::GetFirstElement()
{
    return FirstElement();
}

HVSimpleFlagCommandLineElement::HVSimpleFlagCommandLineElement(const HVString& aFlagText, bool DefaultValue)
    : Value(DefaultValue), FlagText(aFlagText)
{
    HVAssert(FlagText.GetLength() != 0);
    HVAssert(FlagText.GetFirstChar() != '-');
}

int HVSimpleFlagCommandLineElement::Match(const TokenArray& Tokens, int /*NumTokens*/, int Index)
{
    const HVString& Word = Tokens[Index].Text;
    if (Word.GetLength() <= 1 or Word.GetFirstChar() != '-')
        return 0;
    int NameLength = Word.GetLength() - 1;
    bool NewValue = true;
    const char Suffix = Word.GetLastChar();
    if (Suffix == '+' or Suffix == '-')
    {
        NewValue = Suffix == '+';
        --NameLength;
    }
    if (HVString(Word(1, NameLength)).Compare(FlagText, true) != 0)
        return 0;
    Value = NewValue;
    return 1;
}

HVOneParameterFlagCommandLineElement::HVOneParameterFlagCommandLineElement(const HVString& FlagText,
                                                                           const HVString& DefaultParameter)
    : HVSimpleFlagCommandLineElement(FlagText, false), Parameter(DefaultParameter)
{
}

int HVOneParameterFlagCommandLineElement::Match(const TokenArray& Tokens, int NumTokens, int Index)
{
    if (HVSimpleFlagCommandLineElement::Match(Tokens, NumTokens, Index) == 0)
        return 0;
    if (Index + 2 > NumTokens)
        ThrowCommandLineError("Unexpected end of command line",
                              "Additional text should appear on the command line after option '" +
                                  Tokens[Index].Text + "'.",
                              __LINE__);
    Parameter = Tokens[Index + 1].Text;
    ParameterReceived();
    return 2;
}

void HVOneParameterFlagCommandLineElement::ParameterReceived()
{
}

HVFinalTextCommandLineElement::HVFinalTextCommandLineElement(const HVString& DefaultText) : Text(DefaultText)
{
    HVAssertText(NumFinalTextInstances() == 0, "NumHVFinalTextCommandLineElementInstances == 0");
    ++NumFinalTextInstances();
}

HVFinalTextCommandLineElement::~HVFinalTextCommandLineElement()
{
    --NumFinalTextInstances();
}

int HVFinalTextCommandLineElement::Match(const TokenArray& Tokens, int NumTokens, int Index)
{
    if (Index != NumTokens - 1)
        return 0;
    const HVString& Word = Tokens[Index].Text;
    if (Word.IsNotNull() and Word.GetFirstChar() == '-')
        return 0;
    Text = Word;
    return 1;
}

// ---- Parser -----------------------------------------------------------------------------------------------------

// A response file whose words are being read: they end before End, an index that moves as the list changes.
struct HVCommandLineParser::ResponseFileExpansion
{
    HVString AbsoluteName;
    int End = 0;
};

HVCommandLineParser::HVCommandLineParser() : Tokens(16)
{
}

void HVCommandLineParser::Tokenize(const HVString& Text, TokenArray& Tokens, int& NumTokens, int InsertionLocation)
{
    HVAssert((InsertionLocation >= 0) and (InsertionLocation <= NumTokens));
    if (InsertionLocation < 0 or InsertionLocation > NumTokens)
        return;

    // The words go to a list of their own first, so that a failure leaves the caller's list as it was.
    TokenArray Words(16);
    int NumWords = 0;
    SplitIntoWords(Text.GetChars(), Text.GetChars() + Text.GetLength(), [&](const char* Start, const char* End) {
        TokenElementType Word;
        Word.Text = HVString(Start, static_cast<int>(End - Start));
        Words.Append(NumWords, Word);
    });

    if (InsertionLocation == 0)
    {
        Tokens = std::move(Words);
        NumTokens = NumWords;
        return;
    }
    Tokens.Insert(InsertionLocation, NumTokens, NumWords);
    for (int i = 0; i < NumWords; ++i)
        Tokens[InsertionLocation + i] = Words[i];
    NumTokens += NumWords;
}

void HVCommandLineParser::TokenizeSystemCommandLine(const std::wstring& CommandLine)
{
    TokenArray Words(16);
    int NumWords = 0;
    SplitIntoWords(CommandLine.data(), CommandLine.data() + CommandLine.size(),
                   [&](const wchar_t* Start, const wchar_t* End) {
                       const std::wstring Wide(Start, End);
                       TokenElementType Word;
                       if (not HVCodePageFromWide(Wide, Word.Text))
                           ThrowCommandLineError("Characters outside the code page",
                                                 "While parsing a command line, a word was encountered that cannot "
                                                 "be used.  " +
                                                     HVExplainNameOutsideCodePage(Wide),
                                                 __LINE__);
                       Words.Append(NumWords, Word);
                   });
    Tokens = std::move(Words);
    NumTokens = NumWords;
}

HVFileName HVCommandLineParser::GetDefaultOptionsFileName(const HVFileName& ExecutableFileName)
{
    HVFileName Name = ExecutableFileName;
    Name.SetBaseName(ExecutableFileName.GetBaseName() + "DefaultCommandLineOptions");
    Name.SetExtension("txt");
    return Name;
}

void HVCommandLineParser::Parse()
{
    Parse(std::wstring(HVLOW_WINBASE::GetCommandLineW()), GetDefaultOptionsFileName(HVGetExecutableFileName()));
}

void HVCommandLineParser::Parse(const HVString& CommandLine, const HVFileName& DefaultOptionsFile)
{
    Tokenize(CommandLine, Tokens, NumTokens, 0);
    ParseWords(DefaultOptionsFile);
}

void HVCommandLineParser::Parse(const std::wstring& CommandLine, const HVFileName& DefaultOptionsFile)
{
    TokenizeSystemCommandLine(CommandLine);
    ParseWords(DefaultOptionsFile);
}

void HVCommandLineParser::ParseWords(const HVFileName& DefaultOptionsFile)
{
    // The default options come after the program path and before every word typed.
    if (not DefaultOptionsFile.IsNull() and HVDoesFileExist(DefaultOptionsFile))
        InsertFileWords(DefaultOptionsFile, std::min(1, NumTokens));

    HVArray<ResponseFileExpansion> Open(MaxResponseFileNesting);
    int NumOpen = 0;
    int i = 1;   // the program path is never offered
    while (i < NumTokens)
    {
        while (NumOpen > 0 and Open[NumOpen - 1].End <= i)
            --NumOpen;
        if (Tokens[i].Text == ResponseFileOption)
            ExpandResponseFile(i, Open, NumOpen);   // the file's first word is examined next
        else
            OfferToElements(i);
    }
}

void HVCommandLineParser::InsertFileWords(const HVFileName& File, int InsertionLocation)
{
    // An empty file has no words (reading it whole would fail: empty files cannot be mapped).
    HVString Text;
    if (HVIsFileReadable(File))
        Text = HVReadFileContents(File);
    Tokenize(Text, Tokens, NumTokens, InsertionLocation);
}

void HVCommandLineParser::ExpandResponseFile(int Index, HVArray<ResponseFileExpansion>& Open, int& NumOpen)
{
    if (Index + 1 >= NumTokens)
        ThrowCommandLineError("No response file specified",
                              HVString("The name of a response file was expected after the ") + ResponseFileOption +
                                  " option on the command line.",
                              __LINE__);
    const HVString Name = Tokens[Index + 1].Text;
    Tokens.Remove(Index, NumTokens, 2);
    NumTokens -= 2;

    const HVFileName File(Name);
    // A device is no file that exists, but saying so would not say what is wrong with the name.
    HVRefuseDeviceName(File);
    if (not HVDoesFileExist(File))
        ThrowCommandLineError("Response file not found", "The response file " + Name + " could not be found.",
                              __LINE__);
    // A file that names itself, directly or through others, would be expanded without end.
    const HVString AbsoluteName = File.GetAbsoluteName();
    for (int k = 0; k < NumOpen; ++k)
        if (Open[k].AbsoluteName.Compare(AbsoluteName, true) == 0)
            ThrowCommandLineError("Recursive response file",
                                  "The response file " + Name +
                                      " names itself, directly or through other response files.",
                                  __LINE__);
    if (NumOpen == MaxResponseFileNesting)
        ThrowCommandLineError("Response files nested too deeply",
                              "The response file " + Name + " could not be read: response files may name other " +
                                  "response files at most " + HVString(std::to_string(MaxResponseFileNesting).c_str()) +
                                  " levels deep.",
                              __LINE__);

    const int NumBefore = NumTokens;
    InsertFileWords(File, Index);
    const int NumInserted = NumTokens - NumBefore;

    // The open files around this one lost the two words (or the one of them they held) and gained the new ones.
    for (int k = 0; k < NumOpen; ++k)
        Open[k].End += NumInserted - std::min(2, Open[k].End - Index);
    Open[NumOpen].AbsoluteName = AbsoluteName;
    Open[NumOpen].End = Index + NumInserted;
    ++NumOpen;
}

void HVCommandLineParser::OfferToElements(int& Index)
{
    for (HVCommandLineElement* Element = HVCommandLineElement::GetFirstElement(); Element;
         Element = Element->GetNextElement())
    {
        const int NumConsumed = Element->Match(Tokens, NumTokens, Index);
        if (NumConsumed > 0)
        {
            HVAssert(Index + NumConsumed <= NumTokens);
            const int End = std::min(Index + NumConsumed, NumTokens);
            for (; Index < End; ++Index)
                Tokens[Index].Taken = true;
            return;
        }
    }
    ++Index;
}

void HVCommandLineParser::CheckAllTokensTaken() const
{
    for (int i = 1; i < NumTokens; ++i)
        if (not Tokens[i].Taken)
            ThrowCommandLineError("Unrecognized command line option",
                                  HVString("While parsing a command line, an unrecognized command line ") +
                                      "option was encountered.  The option consisted of the text " + "'" +
                                      Tokens[i].Text + "'.",
                                  __LINE__);
}

// ---- Stages -----------------------------------------------------------------------------------------------------

namespace {

// The word list of the program's command line, from stage 0 to the end of stage 6.
HVCommandLineParser* TheParser = nullptr;

// Nothing in stage 0 reads an option, so this registration need not come before any other.
const int StageCallbackIndex = HVRegisterInitializationCallback(&HVCommandLineStage);

} // namespace

void HVCommandLineStage(unsigned Stage)
{
    (void)StageCallbackIndex;
    if (Stage == 0)
    {
        delete TheParser;
        TheParser = new HVCommandLineParser;
        TheParser->Parse();
    }
    else if (Stage == 6 and TheParser)
    {
        std::unique_ptr<HVCommandLineParser> Parser(TheParser);
        TheParser = nullptr;
        Parser->CheckAllTokensTaken();
    }
}
