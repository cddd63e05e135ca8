// Helpers of the export tests: a folder of files for one test, reading what an export wrote, and a strict checker
// of the HTML that the export writes, with the links and images of a page.
#pragma once

#include "lib/core/HV_Win32.h"
#include "lib/graphics/HVIMGIO_JPG.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

// The names of a folder's entries, sorted.
inline std::set<std::string> TestFolderFiles(const std::string& Path)
{
    std::set<std::string> Names;
    WIN32_FIND_DATAA Found;
    const HANDLE Search = ::FindFirstFileA((Path + "\\*").c_str(), &Found);
    if (Search == INVALID_HANDLE_VALUE)
        return Names;
    do
    {
        const std::string Name = Found.cFileName;
        if (Name != "." and Name != "..")
            Names.insert(Name);
    } while (::FindNextFileA(Search, &Found));
    ::FindClose(Search);
    return Names;
}

// Deletes the folder with everything in it.
inline void DeleteTestFolder(const std::string& Path)
{
    for (const std::string& Name : TestFolderFiles(Path))
        if (not ::DeleteFileA((Path + "\\" + Name).c_str()))
            DeleteTestFolder(Path + "\\" + Name);
    ::RemoveDirectoryA(Path.c_str());
}

// A new, empty folder under the system's temporary folder; it goes with its files when the test ends.
class TestFolder
{
public:
    TestFolder()
    {
        static int Count = 0;
        char Temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, Temp);
        Path = std::string(Temp) + "hvfo_export_" + std::to_string(::GetCurrentProcessId()) + "_" +
               std::to_string(++Count);
        ::CreateDirectoryA(Path.c_str(), nullptr);
    }
    ~TestFolder() { DeleteTestFolder(Path); }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    std::string operator/(const std::string& Name) const { return Path + "\\" + Name; }
    std::set<std::string> Files() const { return TestFolderFiles(Path); }

    std::string Path;
};

inline std::string ReadWholeFile(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// The image of a JPEG file, decoded; a file that is no JPEG throws.
inline HVIMG_Image DecodeJPEGFile(const std::string& Path)
{
    const std::string Bytes = ReadWholeFile(Path);
    return HVIMGIO_LoadJPGImage(HVString(Bytes.data(), static_cast<int>(Bytes.size())));
}

// The folder of the sample reports in the source tree.
inline std::string SampleReport(const std::string& Name)
{
    const char* Root = std::getenv("WORKBENCH_SOURCE_DIR");
    return std::string(Root ? Root : ".") + "/tests/documents/samples/" + Name;
}

// One tag of a page: its lower-case name, whether it ends an element, and its attributes as written.
struct HTMLTag
{
    std::string Name;
    bool End = false;
    std::map<std::string, std::string> Attributes;
};

// A strict reading of the HTML that the export writes: every element it uses is known, opened and closed in order
// (only meta, img and br stand alone), attribute values are in double quotes, text holds no markup character
// unescaped and no entity but those of HTML, a link is never inside a link, and no block (paragraph, preformatted
// text, table, division, quotation) stands inside a paragraph or inline markup. Returns the first fault with its
// offset, or "" for a page without faults; Tags receives the tags in order.
inline std::string CheckHTML(const std::string& Page, std::vector<HTMLTag>* Tags = nullptr)
{
    static const std::set<std::string> Known = {"html", "head", "meta", "title", "body", "p", "pre", "font", "a",
                                                "i", "b", "u", "sub", "sup", "br", "img", "blockquote", "div",
                                                "table", "tr", "td"};
    static const std::set<std::string> Void = {"meta", "img", "br"};
    static const std::set<std::string> Block = {"p", "pre", "div", "table", "blockquote"};
    static const std::set<std::string> Inline = {"p", "pre", "font", "a", "i", "b", "u", "sub", "sup"};
    auto Fault = [](size_t At, const std::string& What) { return "at " + std::to_string(At) + ": " + What; };

    std::vector<std::string> Open;
    size_t i = 0;
    const std::string Doctype = "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">";
    if (Page.compare(0, Doctype.size(), Doctype) != 0)
        return Fault(0, "no document type");
    i = Doctype.size();
    int Bodies = 0;
    while (i < Page.size())
    {
        const char Ch = Page[i];
        if (Ch == '&')
        {
            const size_t End = Page.find(';', i);
            const std::string Entity = End == std::string::npos ? "" : Page.substr(i, End + 1 - i);
            bool Numeric = Entity.size() > 3 and Entity[1] == '#';
            for (size_t d = 2; Numeric and d + 1 < Entity.size(); ++d)
                Numeric = std::isdigit(static_cast<unsigned char>(Entity[d])) != 0;
            if (not Numeric and Entity != "&lt;" and Entity != "&gt;" and Entity != "&amp;" and Entity != "&quot;" and
                Entity != "&nbsp;")
                return Fault(i, "unknown entity " + Page.substr(i, 10));
            i = End + 1;
            continue;
        }
        if (Ch == '>')
            return Fault(i, "unescaped >");
        if (Ch != '<')
        {
            if (not std::isspace(static_cast<unsigned char>(Ch)) and not Open.empty() and
                (Open.back() == "table" or Open.back() == "tr" or Open.back() == "html"))
                return Fault(i, "text directly inside " + Open.back());
            ++i;
            continue;
        }
        HTMLTag Tag;
        size_t j = i + 1;
        if (j < Page.size() and Page[j] == '/')
        {
            Tag.End = true;
            ++j;
        }
        while (j < Page.size() and std::isalnum(static_cast<unsigned char>(Page[j])))
            Tag.Name += static_cast<char>(std::tolower(static_cast<unsigned char>(Page[j++])));
        if (not Known.count(Tag.Name))
            return Fault(i, "unknown tag " + Page.substr(i, 12));
        while (j < Page.size() and Page[j] != '>')
        {
            if (Page[j] == ' ')
            {
                ++j;
                continue;
            }
            std::string Name;
            while (j < Page.size() and (std::isalnum(static_cast<unsigned char>(Page[j])) or Page[j] == '-'))
                Name += static_cast<char>(std::tolower(static_cast<unsigned char>(Page[j++])));
            if (Name.empty() or Tag.End or j + 1 >= Page.size() or Page[j] != '=' or Page[j + 1] != '"')
                return Fault(j, "attribute not written name=\"value\" in " + Tag.Name);
            const size_t ValueEnd = Page.find('"', j + 2);
            if (ValueEnd == std::string::npos)
                return Fault(j, "unterminated attribute value");
            const std::string Value = Page.substr(j + 2, ValueEnd - j - 2);
            if (Value.find_first_of("<>") != std::string::npos)
                return Fault(j, "markup character in attribute value");
            Tag.Attributes[Name] = Value;
            j = ValueEnd + 1;
        }
        if (j >= Page.size())
            return Fault(i, "unterminated tag");
        i = j + 1;
        if (Tag.End)
        {
            if (Open.empty() or Open.back() != Tag.Name)
                return Fault(i, "</" + Tag.Name + "> closes " + (Open.empty() ? "nothing" : "<" + Open.back() + ">"));
            Open.pop_back();
        }
        else
        {
            for (const std::string& Outer : Open)
            {
                if (Tag.Name == "a" and Outer == "a")
                    return Fault(i, "link inside a link");
                if (Block.count(Tag.Name) and Inline.count(Outer))
                    return Fault(i, "<" + Tag.Name + "> inside <" + Outer + ">");
            }
            const std::string Parent = Open.empty() ? "" : Open.back();
            if ((Tag.Name == "tr") != (Parent == "table") or (Tag.Name == "td") != (Parent == "tr"))
                return Fault(i, "<" + Tag.Name + "> inside <" + Parent + ">");
            if (Tag.Name == "body")
                ++Bodies;
            if (not Void.count(Tag.Name))
                Open.push_back(Tag.Name);
        }
        if (Tags)
            Tags->push_back(Tag);
    }
    if (not Open.empty())
        return Fault(Page.size(), "<" + Open.back() + "> never closed");
    if (Bodies != 1)
        return Fault(Page.size(), "not one body");
    return "";
}

// The values of one attribute of every tag of that name, in page order, with the entities of attributes read.
inline std::vector<std::string> AttributeValues(const std::vector<HTMLTag>& Tags, const std::string& TagName,
                                                const std::string& Attribute)
{
    std::vector<std::string> Values;
    for (const HTMLTag& Tag : Tags)
    {
        const auto Found = Tag.Attributes.find(Attribute);
        if (Tag.Name != TagName or Tag.End or Found == Tag.Attributes.end())
            continue;
        std::string Value = Found->second;
        for (const auto& [Entity, Character] : {std::pair<std::string, std::string>{"&quot;", "\""},
                                                {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (size_t At = Value.find(Entity); At != std::string::npos; At = Value.find(Entity, At + 1))
                Value.replace(At, Entity.size(), Character);
        Values.push_back(Value);
    }
    return Values;
}
