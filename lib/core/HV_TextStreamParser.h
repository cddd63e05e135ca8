// HVAbstractTextStreamParser: the character-level engine under the system's text parsers. It presents one logical
// text assembled from pieces: the text being parsed and the texts spliced into it while parsing (entity
// replacement text, for instance). Each piece remembers where it came from, so that an error names the line,
// column and activity of the text it lies in.
//
// The logical text is a chain of sections, each a contiguous range of one data source. Replacing text only
// re-links sections; no text is moved and nothing is freed before the parser goes, so marks (saved positions)
// and pointers into any text stay valid for the parser's whole life. Large files are parsed in place.
//
// A parse of a large file whose memory must not grow with the file reads the file progressively and lets go of
// the text behind it: marks before the point it gives up are then no longer valid.
#pragma once

#include "lib/core/HV_Array.h"
#include "lib/core/HV_List.h"
#include "lib/core/HV_StreamSource.h"
#include "lib/core/HV_String.h"

#include <memory>

class HVAbsoluteURI;
class HVFileName;
class HV_ProgressReportService_Task;

// Where reading goes on after ReplaceText.
enum HVTextStreamContinueAt
{
    caStartOfNewText = 0,   // the new text is read next, like the text around it
    caAfterNewText = 1,     // the new text is skipped: it counts as read
    caCurrentPosition = 2   // the position is left alone
};

class HVAbstractTextStreamParser
{
public:
    // One source of text: a kept string, or the bytes of a kept stream source used in place.
    struct DataSourceType
    {
        HVString Activity;   // what reading it means: "reading internal data", "reading <file>"
        const char* StartP;
        const char* EndP;    // one past the last character
    };

    // A contiguous piece of one data source in the logical text.
    struct DataSourceSectionType
    {
        DataSourceType* Source;
        const char* StartP;
        const char* EndP;
        DataSourceSectionType* Prev;   // neighbours in the logical text, null at the ends
        DataSourceSectionType* Next;
    };

    // A position: a section and a character within its range, or its end. A plain value, copied freely.
    struct MarkType
    {
        DataSourceSectionType* SectionP = nullptr;
        const char* CharP = nullptr;

        bool IsNull() const { return CharP == nullptr; }
        // A position at the end of a section that has a successor becomes the start of the successor (empty
        // sections are passed over).
        void Normalize();
    };

    // Options: no progress task is kept for the parse.
    static constexpr int NoProgressTask = 1;
    // A file source larger than 8000 bytes is read block by block as reading reaches it, instead of being
    // mapped whole; with ReleaseTextBefore the memory of a parse then stays bounded whatever the file's size.
    // Its data source then holds no characters itself (StartP equals EndP): each block is a section of it.
    static constexpr int ReadsFilesProgressively = 2;

    // Parses Text; an empty Activity becomes "reading internal data".
    HVAbstractTextStreamParser(const HVString& Text, HVString Activity, int Options);
    // A literal is text to parse, not a file name.
    HVAbstractTextStreamParser(const char* Text, HVString Activity, int Options)
        : HVAbstractTextStreamParser(HVString(Text), Activity, Options)
    {
    }
    // Parses a file, memory-mapped; an empty Activity becomes "reading " and the name. Opening failures pass on.
    HVAbstractTextStreamParser(const HVFileName& File, HVString Activity, int Options);
    // Parses what the URI names; an empty Activity becomes "reading " and the URI's (escaped) text.
    HVAbstractTextStreamParser(const HVAbsoluteURI& URI, HVString Activity, int Options);
    HVAbstractTextStreamParser(const HVAbstractTextStreamParser&) = delete;
    HVAbstractTextStreamParser& operator=(const HVAbstractTextStreamParser&) = delete;
    ~HVAbstractTextStreamParser();

    // ---- The current position ----

    bool IsAtEnd() const { return CurrentPosition.CharP == CachedEndP; }
    // The character at the position; the end of the text has none (an assertion failure, giving '\0').
    char GetCurrentChar() const
    {
        if (IsAtEnd())
            return CurrentCharAtEnd();
        return *CurrentPosition.CharP;
    }
    // Moves to the next character. At the end of the text it throws "Unexpected end of file".
    void Advance()
    {
        if (CurrentPosition.CharP < CachedLastCharP)
            ++CurrentPosition.CharP;
        else
            AdvanceToNextSection();
    }
    MarkType GetMark() const { return CurrentPosition; }
    void MoveToMark(const MarkType& Mark);

    // The characters from the position to GetRunEnd () can be read through the position's pointer at once, for
    // a scan faster than one Advance per character; the end of the text gives an empty run.
    const char* GetRunEnd() const { return IsAtEnd() ? CurrentPosition.CharP : CachedLastCharP + 1; }
    // Moves to CharP, which must lie before the end of the current run.
    void MoveWithinRun(const char* CharP)
    {
        HVAssertText(CharP >= CurrentPosition.CharP and CharP <= CachedLastCharP, "CharP within the run");
        CurrentPosition.CharP = CharP;
    }

    // ---- Marks ----

    // Both marks normalised name the same place.
    static bool IsAtMark(const MarkType& A, const MarkType& B);
    // Moves Mark N characters along the chain (a negative N moves the other way); moving past either end of the
    // chain is an assertion failure.
    static void MoveForward(MarkType& Mark, int N);
    static void MoveBackward(MarkType& Mark, int N);
    // The characters from Earlier to Later; negative when Earlier lies after Later.
    static int CountCharactersSince(const MarkType& Later, const MarkType& Earlier);

    // ---- Text ----

    // The characters from StartMark up to EndMark, joined across sections.
    HVString GetText(const MarkType& StartMark, const MarkType& EndMark);
    // Splices Text, as a new data source with its own Activity ("reading internal data" when empty), in place of
    // the characters between the marks; ContinueAt (HVTextStreamContinueAt) says where reading goes on. Returns
    // the length of Text. Equal marks insert.
    int ReplaceText(const MarkType& StartMark, const MarkType& EndMark, const HVString& Text, HVString Activity,
                    int ContinueAt);
    // Removes the characters between the marks; nothing happens when they name the same place.
    void DeleteText(const MarkType& StartMark, const MarkType& EndMark);

    // The owner will use no mark before Mark again, nor text before it (Mark is at or before the position):
    // from time to time the parser frees the sections and spliced texts behind it and gives back the memory of
    // a file read progressively. Lines and columns of later marks are counted as before.
    void ReleaseTextBefore(const MarkType& Mark)
    {
        if (Sections.GetCount() >= NextReleaseSectionCount or NumProgressiveBlocks >= NextReleaseBlockCount)
            ReleaseTextBeforeNow(Mark);
    }

    // ---- Location and errors ----

    // The number of characters of a data source (for a file read progressively, of the whole file).
    long GetSourceLength(const DataSourceType* Source) const;

    // Line and column of a mark, counted from 1 in its own data source as the source holds it: a line feed
    // starts a new line, every other byte (carriage return and tab too) is one column.
    void GetLineAndColumn(const MarkType& TargetMark, int& Line, int& Column) const;
    // Throws HVException titled "Error <activity>": Message, a blank line, and "This error occurred at line L
    // and column C while <activity>.", then the context text on a line of its own when there is one. ThrowError
    // places the error at the error mark, or at the position while no error mark is set; ThrowErrorAt at Where,
    // or at the position for a null mark.
    [[noreturn]] void ThrowError(const HVString& Message) const;
    [[noreturn]] void ThrowErrorAt(const HVString& Message, MarkType Where) const;
    [[noreturn]] void ThrowUnexpectedEndOfFile() const;
    // Reports how far reading has come in the current data source.
    void UpdateProgress();

protected:
    // Data sources; each stays owned by the parser. A text source keeps its own share of the text.
    DataSourceType* AddTextDataSource(const HVString& Text, HVString Activity);
    // A source of more than 8000 bytes that holds them in memory is kept open and read in place; any other is
    // read into a kept string.
    DataSourceType* AddStreamDataSource(HVSeekableStreamSource Source, HVString Activity);
    DataSourceType* AddFileDataSource(const HVFileName& File, HVString Activity);
    DataSourceType* AddURIDataSource(const HVAbsoluteURI& URI, HVString Activity);

    // A line of context added to every error message, for example what the text is part of.
    void SetContextText(const HVString& Text) { ContextText = Text; }
    // Where ThrowError places its errors; a null mark places them at the position.
    void SetErrorMark(const MarkType& Mark) { ErrorMark = Mark; }

private:
    // A data source with what it owns: the kept text it points into, when it is not read in place.
    struct OwnedDataSourceType
    {
        DataSourceType Source;
        HVString KeptText;
    };
    struct ProgressiveFileType;

    DataSourceType* AddOwnedDataSource(const HVString& Activity, const HVString& KeptText, const char* StartP,
                                       const char* EndP);
    DataSourceType* AddProgressiveFileDataSource(const HVFileName& File, HVString Activity);
    void ReleaseTextBeforeNow(const MarkType& Mark);

    // Makes the first section over Source and starts reading it.
    void StartParsing(DataSourceType* Source, int Options);
    DataSourceSectionType* NewSection(DataSourceType* Source, const char* StartP, const char* EndP);
    void AdvanceToNextSection();
    void RefreshCache();
    char CurrentCharAtEnd() const;

    // ---- Progress reporting ----
    // A parse reports its progress through one task: begun with the parser (named after the activity with its
    // first letter in upper case, its total the length of the first data source), given the length of each data
    // source that reading enters as its new total, given the offset read so far by UpdateProgress, and ended
    // when the parser goes. These four functions are the only places that speak to the progress service.
    void BeginProgressTask(const HVString& Activity, int Total);
    void SetProgressTotal(int Total);
    void SetProgressDone(int Done);
    void EndProgressTask();
    bool ReportsProgress = false;
    HV_ProgressReportService_Task* ProgressTask = nullptr;

    MarkType CurrentPosition;
    // The current section's data, refreshed whenever the position changes section.
    DataSourceType* CachedSource = nullptr;
    const char* CachedEndP = nullptr;
    const char* CachedLastCharP = nullptr;   // EndP - 1, or StartP for an empty section

    DataSourceSectionType* HeadSection = nullptr;
    HVString ContextText;
    MarkType ErrorMark;

    // Pointers owned in the order they were added; those still held are deleted with the holder.
    template <class T>
    class OwnedPointers
    {
    public:
        OwnedPointers() = default;
        OwnedPointers(const OwnedPointers&) = delete;
        OwnedPointers& operator=(const OwnedPointers&) = delete;
        ~OwnedPointers()
        {
            for (int i = 0; i < Count; ++i)
                delete Items[i];
        }
        T* Add(std::unique_ptr<T> Item)
        {
            Items[Count] = nullptr;   // grows the array first: should growing fail, Item is deleted
            Items[Count++] = Item.get();
            return Item.release();
        }
        // Deletes the items for which IsDead holds; the others keep their order.
        template <class Predicate>
        void DeleteIf(Predicate IsDead)
        {
            int NumKept = 0;
            for (int i = 0; i < Count; ++i)
            {
                if (IsDead(Items[i]))
                    delete Items[i];
                else
                    Items[NumKept++] = Items[i];
            }
            Count = NumKept;
        }
        int GetCount() const { return Count; }
        T* operator[](int i) const { return Items[i]; }

    private:
        HVAutosizeArray<T*> Items;
        int Count = 0;
    };

    // Everything the marks may point into, kept until the parser goes or the owner releases it.
    OwnedPointers<OwnedDataSourceType> DataSources;
    OwnedPointers<DataSourceSectionType> Sections;
    HVList<HVSeekableStreamSource> KeptSources;

    // The file read progressively, when there is one, and when ReleaseTextBefore next does its work: after so
    // many new sections or blocks.
    std::unique_ptr<ProgressiveFileType> ProgressiveFile;
    DataSourceType* ProgressiveSource = nullptr;
    static constexpr int ReleaseSectionInterval = 64;
    static constexpr int ReleaseBlockInterval = 2;
    int NextReleaseSectionCount = ReleaseSectionInterval;
    int NumProgressiveBlocks = 0;
    int NextReleaseBlockCount = ReleaseBlockInterval + 1;
};
