/*
 * Checks how a file name is split into directory, base name and extension, and how single parts
 * are replaced. A test builds a name from text, changes a part and compares the whole name or the
 * parts read back. Later tests cover absolute paths, the hash shared by different spellings of one
 * file, and the written form. Where a call must fail, the text of the failed condition is
 * compared.
 */
#include "lib/core/HV_FileName.h"
#include "lib/core/HV_StreamSink.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "tests/core/FailedAssertion.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(HVFileName, SplitsAtTheLastSeparatorAndTheLastPointAfterIt)
{
    struct Case
    {
        const char* Text;
        const char* Directory;
        const char* BaseName;
        const char* Extension;
    };
    // The directory keeps its last separator and the extension its point, so the three parts
    // joined give the name back. In "dir.d/file" the point stands before the last separator and
    // starts no extension; "c:file" has no separator, so the drive stays in the base name.
    const Case Cases[] = {
        {"c:\\models\\plant.tam", "c:\\models\\", "plant", ".tam"},
        {"a.b.c", "", "a.b", ".c"},
        {"dir.d/file", "dir.d/", "file", ""},
        {".profile", "", "", ".profile"},
        {"file.", "", "file", "."},
        {"c:file", "", "c:file", ""},
        {"a/b\\c.d/e.f", "a/b\\c.d/", "e", ".f"},   // both separators, mixed
        {"top\\", "top\\", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : Cases)
    {
        HVFileName Name(c.Text);
        EXPECT_EQ(Name.GetName(), c.Text);
        EXPECT_EQ(Name.GetDirectory(), c.Directory) << c.Text;
        EXPECT_EQ(Name.GetBaseName(), c.BaseName) << c.Text;
        EXPECT_EQ(Name.GetExtension(), c.Extension) << c.Text;
        // One operand must be an HVString, because two character pointers cannot be joined with
        // '+'.
        EXPECT_EQ(Name.GetBaseNameAndExtension(), HVString(c.BaseName) + c.Extension) << c.Text;
    }
}

TEST(HVFileName, QuotesAreRemovedWhereverTheNameComesFromText)
{
    HVFileName Name("\"c:\\my models\\plant.tam\"");
    EXPECT_EQ(Name.GetName(), "c:\\my models\\plant.tam");
    EXPECT_EQ(Name.GetBaseName(), "plant");

    // Quotes inside the text go as well, not just a surrounding pair.
    Name = HVString("we\"ird/na\"me.x");
    EXPECT_EQ(Name.GetName(), "weird/name.x");
    EXPECT_EQ(Name.GetDirectory(), "weird/");

    // The new directory has no separator at its end, so one '\' is put before "name.x".
    Name.SetDirectory("\"d:\\out\"");
    EXPECT_EQ(Name.GetName(), "d:\\out\\name.x");
    Name.SetExtension("\"tam\"");
    EXPECT_EQ(Name.GetName(), "d:\\out\\name.tam");
}

TEST(HVFileName, Extensions)
{
    HVFileName Plant("plant.TAM");
    // Letter case and the leading point do not matter, but the whole extension must match: "ta" is
    // not enough for ".TAM". Empty text matches just a name without extension.
    EXPECT_TRUE(Plant.HasExtension("TAM"));
    EXPECT_TRUE(Plant.HasExtension(".tam"));
    EXPECT_FALSE(Plant.HasExtension("ta"));
    EXPECT_FALSE(Plant.HasExtension(""));
    EXPECT_TRUE(HVFileName("list").HasExtension(""));

    HVFileName List("list");
    List.SetExtension("gam");
    EXPECT_EQ(List.GetName(), "list.gam");
    List.SetExtension("txt", HVFileName::ReplaceIfEmpty);
    EXPECT_EQ(List.GetName(), "list.gam");
    // Empty text takes the point away too, so no "list." remains.
    List.SetExtension("");
    EXPECT_EQ(List.GetName(), "list");

    EXPECT_EQ(FailedAssertion([&] { List.SetExtension("a/b"); }),
              "S.FindIndexOfFirstOccurence ('/') == HV_NoMatch and S.FindIndexOfFirstOccurence ('\\\\') == "
              "HV_NoMatch");
    // The extension would become ".a.b", whose last point is at index 2 and not at 0.
    HVFileName Other("x");
    EXPECT_EQ(FailedAssertion([&] { Other.SetExtension("a.b"); }),
              "HVString (Name (Eindex, Name.GetLength()-Eindex)). FindIndexOfLastOccurence ('.') == 0");
}

TEST(HVFileName, DirectoryAndBaseNameChanges)
{
    HVFileName Name("plant.tam");
    Name.SetDirectory("c:\\out");
    EXPECT_EQ(Name.GetName(), "c:\\out\\plant.tam");
    Name.SetDirectory("/tmp/");
    EXPECT_EQ(Name.GetName(), "/tmp/plant.tam");
    EXPECT_EQ(Name.GetBaseName(), "plant");

    HVFileName Kept("x\\plant.tam");
    Kept.SetDirectory("c:\\out", HVFileName::ReplaceIfEmpty);
    EXPECT_EQ(Kept.GetName(), "x\\plant.tam");
    Kept.SetDirectory("");
    EXPECT_EQ(Kept.GetName(), "plant.tam");

    Kept.SetBaseName("unit");
    EXPECT_EQ(Kept.GetName(), "unit.tam");
    Kept.SetBaseName("other", HVFileName::ReplaceIfEmpty);
    EXPECT_EQ(Kept.GetName(), "unit.tam");

    HVFileName Folder("c:\\dir\\");
    // Folder has a directory but no base name or extension, so ReplaceIfEmpty lets the text in;
    // its "sub\" then moves into the directory. The second call finds "file.txt" and changes
    // nothing.
    Folder.SetBaseNameAndExtension("sub\\file.txt", HVFileName::ReplaceIfEmpty);
    EXPECT_EQ(Folder.GetDirectory(), "c:\\dir\\sub\\");   // split again
    EXPECT_EQ(Folder.GetExtension(), ".txt");
    Folder.SetBaseNameAndExtension("ignored.x", HVFileName::ReplaceIfEmpty);
    EXPECT_EQ(Folder.GetBaseNameAndExtension(), "file.txt");
}

TEST(HVFileName, AbsolutePaths)
{
    // A drive followed by a separator anywhere is enough, as in "c:dir\file"; "c:file" has none
    // and counts as relative.
    for (const char* Text : {"\\x", "/x", "c:\\x", "d:\\dir\\x", "c:dir\\file"})
        EXPECT_TRUE(HVFileName(Text).IsPathAbsolute()) << Text;
    for (const char* Text : {"x", "a\\x", "c:file", ""})
        EXPECT_FALSE(HVFileName(Text).IsPathAbsolute()) << Text;
}

TEST(HVFileName, DifferentSpellingsOfOneFileHashAlike)
{
    HVFileName Relative("Plant.tam");
    HVFileName Upper("PLANT.TAM");
    HVFileName Absolute(Relative.GetAbsoluteName());
    EXPECT_TRUE(Absolute.IsPathAbsolute());
    EXPECT_EQ(Absolute.GetBaseNameAndExtension(), "Plant.tam");
    // The hash ignores letter case and works for a relative name as for its absolute form,
    // although GetAbsoluteName keeps the case as written.
    EXPECT_EQ(Relative.Hash(), Upper.Hash());
    EXPECT_EQ(Relative.Hash(), Absolute.Hash());
    EXPECT_NE(Relative.Hash(), HVFileName("Plant.tan").Hash());
    EXPECT_EQ(Relative.GetAbsoluteDirectory(), Absolute.GetDirectory());
    // An empty name stays empty and does not turn into the current directory.
    EXPECT_EQ(HVFileName().GetAbsoluteName(), "");
}

TEST(HVFileName, ExecutableAndTextForm)
{
    HVFileName Exe = HVGetExecutableFileName();
    EXPECT_TRUE(Exe.HasExtension("exe"));
    EXPECT_TRUE(Exe.IsPathAbsolute());

    // Out is declared before the formatter that writes to it, so it is destroyed after it.
    HVString Out;
    HVTextStreamFormatter F(HVCreateStringStreamSink(Out));
    F << Exe;
    EXPECT_EQ(Out, Exe.GetAbsoluteName());
}
