// The object-file sorter: objects before the objects that refer to them, other commands last, a sorted text
// unchanged by sorting again, cycles written so that they reload, ids told apart from text that only looks like
// one (or is escaped), and files that stay as they were when they cannot be sorted.
#include "language/compiler/TAM_ObjectFileSorter.h"

#include "lib/core/HV_Win32.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{
const char* const A = "<:0000000a:00000001:00000002:00000003:>";
const char* const B = "<:0000000b:00000001:00000002:00000003:>";
const char* const C = "<:0000000c:00000001:00000002:00000003:>";

std::string Instance(const std::string& ID, const std::string& Members = "")
{
    return "{instance\n    thing\n    " + ID + "\n" + Members + "}";
}

std::string Refers(const std::string& Member, const std::string& ID)
{
    return "    {member " + Member + " {" + ID + "}}\n";
}

struct Sort
{
    TAMSortResult Result;
    std::string Text;
    std::string Problem;
};

Sort SortText(const std::string& Text)
{
    HVString Sorted;
    HVString Problem;
    const TAMSortResult Result = TAMSortCommandStream(HVString(Text.c_str()), Sorted, Problem);
    return {Result, Sorted.GetChars(), Problem.GetChars()};
}

std::string Sections(std::initializer_list<std::string> Texts)
{
    std::string Joined;
    for (const std::string& Text : Texts)
        Joined += Text + "\n\n";
    return Joined;
}
} // namespace

TEST(TAMObjectFileSorter, ObjectsComeBeforeTheObjectsThatReferToThemAndOtherCommandsLast)
{
    const std::string RefersToB = Instance(A, Refers("Friend", B));
    const std::string RefersToC = Instance(B, Refers("Others", std::string("{") + C + "}"));
    const std::string Setvar = std::string("{setvar all {{") + A + "}}}";
    const std::string Comment = "{comment saved {today}}";
    const std::string Execute = "{execute writeln ('done');}";
    const std::string Text = Setvar + "\n" + RefersToB + "junk between commands " + Comment + "\n\r\n" + RefersToC +
                             Instance(C) + Execute + Instance("<:0000000d:00000001:00000002:00000003:>");

    const Sort Sorted = SortText(Text);
    EXPECT_EQ(Sorted.Result, srOK);
    EXPECT_EQ(Sorted.Text, Sections({Instance(C), Instance("<:0000000d:00000001:00000002:00000003:>"), RefersToC,
                                     RefersToB, Setvar, Comment, Execute}));
    EXPECT_EQ(Sorted.Problem, "");
    // Sorting again changes nothing.
    EXPECT_EQ(SortText(Sorted.Text).Text, Sorted.Text);
    EXPECT_EQ(SortText("").Text, "");
}

TEST(TAMObjectFileSorter, CyclesAreWrittenSoThatTheyReload)
{
    // A and B refer to each other, C to itself: each cycle gets one object created first, with its class and id
    // only, and its full command once what it refers to is there.
    const std::string FullA = Instance(A, Refers("Friend", B) + "    {member Name {A}}\n");
    const std::string FullB = Instance(B, Refers("Friend", A));
    const std::string FullC = Instance(C, Refers("Friend", C));
    const Sort Sorted = SortText(FullA + FullB + FullC);
    EXPECT_EQ(Sorted.Result, srOK);
    EXPECT_EQ(Sorted.Text, Sections({"{instance\n    thing\n    " + std::string(A) + "\n}",
                                     "{instance\n    thing\n    " + std::string(C) + "\n}", FullB, FullA, FullC}));
    EXPECT_EQ(SortText(Sorted.Text).Text, Sorted.Text);
}

TEST(TAMObjectFileSorter, AReferenceNoSectionNamesIsReportedWithEverySectionWritten)
{
    const std::string Dangling = Instance(A, Refers("Friend", B));
    const Sort Sorted = SortText(Dangling + Instance(C));
    EXPECT_EQ(Sorted.Result, srUnresolvedReference);
    EXPECT_EQ(Sorted.Problem, "Circular ref with " + std::string(A));
    EXPECT_EQ(Sorted.Text, Sections({Instance(C), Dangling}));
}

TEST(TAMObjectFileSorter, OnlyRealIdsAreNamesOrReferencesAndBracesAfterThemCount)
{
    const std::string LongID = "<:" + std::string(5000, 'a') + ":>";
    const struct
    {
        std::string Text;
        std::string Sorted;
    } Cases[] = {
        // Texts that only begin like ids: the braces after them close the section.
        {Instance(A, "    {member Name {x<{y}}}\n") + Instance(B, Refers("Friend", A)),
         Sections({Instance(A, "    {member Name {x<{y}}}\n"), Instance(B, Refers("Friend", A))})},
        {"{setvar s {<:12}}" + Instance(A), Sections({Instance(A), "{setvar s {<:12}}"})},
        {"{setvar s {{<}{<}}}" + Instance(A), Sections({Instance(A), "{setvar s {{<}{<}}}"})},
        {Instance(A, "    {member Name {" + LongID + "}}\n"),
         Sections({Instance(A, "    {member Name {" + LongID + "}}\n")})},
        // An execute command with an id directly inside its braces counts as named.
        {Instance(B, Refers("Friend", A)) + "{execute " + A + "}",
         Sections({std::string("{execute ") + A + "}", Instance(B, Refers("Friend", A))})},
        // Ids compare without regard to case, and short fields are the same id as long ones.
        {Instance(B, Refers("Friend", "<:0000000A:00000001:00000002:00000003:>")) + Instance(A),
         Sections({Instance(A), Instance(B, Refers("Friend", "<:0000000A:00000001:00000002:00000003:>"))})},
        {Instance(B, Refers("Friend", "<:a:1:2:3:>")) + Instance(A),
         Sections({Instance(A), Instance(B, Refers("Friend", "<:a:1:2:3:>"))})},
        // The zero id, of an object value that is not set, refers to nothing.
        {Instance(A, Refers("Friend", "<:00000000:00000000:00000000:00000000:>")) + Instance(B),
         Sections({Instance(A, Refers("Friend", "<:00000000:00000000:00000000:00000000:>")), Instance(B)})},
        // Only what the reader takes for an id is one; an escaped id is text.
        {Instance(A, "    {member Name {<:0000000b:00000001:00000002:0000000Z:>}}\n") + Instance(B),
         Sections({Instance(A, "    {member Name {<:0000000b:00000001:00000002:0000000Z:>}}\n"), Instance(B)})},
        {Instance(A, "    {member Name {<: b:1:2:3:>}}\n"), Sections({Instance(A, "    {member Name {<: b:1:2:3:>}}\n")})},
        {Instance(A, "    {member Name {\\x3c:0000000b:00000001:00000002:00000003:>}}\n"),
         Sections({Instance(A, "    {member Name {\\x3c:0000000b:00000001:00000002:00000003:>}}\n")})},
    };
    for (const auto& Case : Cases)
    {
        const Sort Sorted = SortText(Case.Text);
        EXPECT_EQ(Sorted.Result, srOK) << Case.Text.substr(0, 200);
        EXPECT_EQ(Sorted.Text, Case.Sorted) << Case.Text.substr(0, 200);
    }
}

TEST(TAMObjectFileSorter, AFileThatCannotBeSortedStaysAsItWas)
{
    char Temp[MAX_PATH];
    GetTempPathA(MAX_PATH, Temp);
    const std::string Path = std::string(Temp) + "tam_sorter_" + std::to_string(GetCurrentProcessId()) + ".nam";
    const auto ReadBack = [&] {
        std::ifstream In(Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    };
    const std::string Unclosed = Instance(A) + "\n{instance\n    thing\n    " + B + "\n    {member Name {x}";
    std::ofstream(Path, std::ios::binary) << Unclosed;

    HVString Problem;
    EXPECT_EQ(SortNAMFile(HVString(Path.c_str()), Problem), srSectionNotClosed);
    EXPECT_EQ(ReadBack(), Unclosed);
    EXPECT_EQ(SortNAMFile(HVString(), Problem), srNoFileName);
    EXPECT_EQ(SortNAMFile(HVString((Path + ".missing").c_str()), Problem), srCannotRead);

    const std::string Unsorted = Instance(B, Refers("Friend", A)) + Instance(A);
    std::ofstream(Path, std::ios::binary | std::ios::trunc) << Unsorted;
    EXPECT_EQ(SortNAMFile(HVString(Path.c_str()), Problem), srOK);
    EXPECT_EQ(ReadBack(), Sections({Instance(A), Instance(B, Refers("Friend", A))}));
    DeleteFileA(Path.c_str());
}
