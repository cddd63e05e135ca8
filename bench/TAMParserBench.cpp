// Speed of the language's front end on a generated model source of 50,000 lines (classes, member bodies, global
// functions and procedures with loops, case statements, writes and unit operators):
//   tam_parser_bench            scans and parses the source one declaration at a time, as the program object
//                               compiles a model, twice: first in the fresh process ("cold S"), then again
//                               ("warm S"); then scans the whole source alone ("scan S"). Prints those and the
//                               counts of lines, tokens, bytes and declarations.
//   tam_parser_bench passes N   as above, with N warm passes (the best is printed): a longer run to profile.
//   tam_parser_bench lua FOLDER writes bench.lua, the same program in Lua line for line, for tam-parser-bench.sh
//                               to compare with Lua 5.4's compiler
#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_LexScanner.h"
#include "language/compiler/TAM_YAC.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_String.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A lower bound, not an exact size: MakeSource adds whole rounds of declarations until it is
// reached. A round has 70 lines in either language, so 715 rounds give 50,050 lines.
constexpr int TargetLines = 50000;

// Counts newline characters, each comparison adding 0 or 1, so a last line without a newline is
// not counted: "a\nb" gives 1. The generated declarations all end in a newline, which makes the
// sum over the pieces equal to the count of the joined text.
int CountLines(const std::string& Text)
{
    int Lines = 0;
    for (char Ch : Text)
        Lines += Ch == '\n';
    return Lines;
}

// One class with its member bodies and a few global routines, about 80 lines; N makes the names unique.
std::vector<std::string> MakeDeclarations(int N)
{
    // The number goes into every global name of the round (Source12, TotalSource12,
    // LimitSource12), so no two rounds declare the same name.
    const std::string C = "Source" + std::to_string(N);
    // Each entry must hold exactly one complete declaration, because ParseAll gives every string
    // its own parser and calls ParseDeclaration once on it. The text is only scanned and parsed,
    // not run, so the numbers in it matter as tokens and not as results.
    std::vector<std::string> Declarations;
    // The member headers here are matched by the bodies in the next three entries. The Order
    // option repeats after a hundred rounds: N = 714 gives 14.
    Declarations.push_back("class " + C + " (EmissionSource);\n"
                           "  ClassOption <Label, 'Emission source " + std::to_string(N) + "'>;\n"
                           "  ClassOption <Order, " + std::to_string(N % 100) + ">;\n"
                           "  slot FlowRate: float \"m^3 / s\";\n"
                           "  slot Temperature: float \"K\";\n"
                           "  slot Pollutants: list of Pollutant;\n"
                           "  slot Kind: OneOf ('Stack', 'Fugitive', 'Area');\n"
                           "  function Efficiency (Load: float; Hours: integer): float;\n"
                           "  procedure Report;\n"
                           "end class " + C + ";\n");
    Declarations.push_back("slot " + C + ".FlowRate: float \"m^3 / s\";\n"
                           "  MemberOption <Source, Calculation>;\n"
                           "  MemberOption <Label, 'Flow rate'>;\n"
                           "  var Total: float \"m^3 / s\";\n"
                           "  Total := 0.0 \"m^3 / s\";\n"
                           "  foreach P in Pollutants suchthat P.IsActive do\n"
                           "    Total := Total + P.Flow (Temperature) * 1.05;\n"
                           "  end foreach;\n"
                           "  return Total;\n"
                           "end slot " + C + ".FlowRate;\n");
    // Covers the branching forms: an if chain, a case with a range, a value list and an else, and
    // a line comment for the scanner to skip.
    Declarations.push_back("function " + C + ".Efficiency (Load: float; Hours: integer): float;\n"
                           "  var E: float;\n"
                           "  const Base = 0.85;\n"
                           "  // an empirical fit, good between 10 % and 110 % load\n"
                           "  if Load < 0.1 E := 0.0;\n"
                           "  elseif Load > 1.1 E := Base * (1.0 - (Load - 1.1) ^ 2);\n"
                           "  else E := Base * sqrt (Load) - 0.002 * Hours div 24;\n"
                           "  end if;\n"
                           "  case Hours is\n"
                           "    in 0 .. 8 : E := E * 0.9;\n"
                           "    in 9, 10, 11 : E := E * 0.95;\n"
                           "    else E := min (E, 0.99);\n"
                           "  end case;\n"
                           "  return E;\n"
                           "end function " + C + ".Efficiency;\n");
    // The comment in the middle spans two lines, so the scanner has to carry it across a newline.
    // Both lines count towards the 15 of this entry.
    Declarations.push_back("procedure " + C + ".Report;\n"
                           "  var I: integer;\n"
                           "  write ('Source ', Name, ': ');\n"
                           "  for I := 1 to 10 do\n"
                           "    write (I: 4, ' ', tofloat (FlowRate, \"ft^3 / min\"): 'F12.3', ' ');\n"
                           "  end for;\n"
                           "  writeln;\n"
                           "  (* the totals follow\n"
                           "     on the next lines *)\n"
                           "  try\n"
                           "    writeln ('Efficiency = ', Efficiency (0.75, 8000));\n"
                           "  catch (Exception E)\n"
                           "    writeln ('No efficiency: ', E.GetName);\n"
                           "  end try;\n"
                           "end procedure " + C + ".Report;\n");
    // Brings the three loop forms together, with the while and the repeat each written on one
    // line. The Lua twin keeps them on one line too.
    Declarations.push_back("function Total" + C + " (Sources: list of EmissionSource): float;\n"
                           "  var Sum: float;\n"
                           "  Sum := 0.0;\n"
                           "  foreach S in Sources do\n"
                           "    if S typeof " + C + " and isdefined (S.FlowRate)\n"
                           "      Sum := Sum + tofloat (S.FlowRate, \"m^3 / s\");\n"
                           "    end if;\n"
                           "  end foreach;\n"
                           "  while Sum > 1.0e6 do Sum := Sum / 10.0 end while;\n"
                           "  repeat Sum := Sum - 1.0 until Sum < 100.0;\n"
                           "  return Sum;\n"
                           "end function;\n");
    // One line, yet it mixes an exponent literal with three operators of different kinds, so the
    // expression part of the grammar is used at global level as well.
    Declarations.push_back("const Limit" + C + " = 1.5e3 * 2 + 7 mod 3;\n");
    Declarations.push_back("type Level" + C + " = OneOf ('Low', 'Medium', 'High');\n");
    Declarations.push_back("action Show" + C + ";\n"
                           "  var S: " + C + ";\n"
                           "  S := new " + C + ";\n"
                           "  SetSlot (Kind, 'Stack');\n"
                           "  S.Report;\n"
                           "end action;\n");
    return Declarations;
}

// The Lua twin of MakeDeclarations (N): the same constructs, line for line, in Lua's syntax.
std::vector<std::string> MakeLuaDeclarations(int N)
{
    const std::string C = "Source" + std::to_string(N);
    // Entry by entry these match MakeDeclarations in number and length: 10, 10, 15, 15, 12, 1, 1
    // and 6 lines. A change to one function needs the same change in the other, or the two sources
    // stop having equal line counts and the comparison per line is lost.
    std::vector<std::string> Declarations;
    Declarations.push_back(C + " = setmetatable ({}, {__index = EmissionSource})\n" +
                           C + ".Label = 'Emission source " + std::to_string(N) + "'\n" +
                           C + ".Order = " + std::to_string(N % 100) + "\n" +
                           C + ".FlowRate = {type = 'float', units = \"m^3 / s\"}\n" +
                           C + ".Temperature = {type = 'float', units = \"K\"}\n" +
                           C + ".Pollutants = {type = 'list', of = Pollutant}\n" +
                           C + ".Kind = {oneof = {'Stack', 'Fugitive', 'Area'}}\n" +
                           C + ".Signatures = {Efficiency = {'Load', 'Hours'}}\n" +
                           C + ".Procedures = {'Report'}\n" +
                           C + ".Class = '" + C + "'\n");
    // The options become a table spread over two lines, one for each MemberOption line, and it is
    // returned so that it has a use. Lua has no filter on a loop, so the suchthat condition moves
    // into an if inside the body, kept on one line.
    Declarations.push_back("function " + C + ":FlowRate ()\n"
                           "  local Options = {Source = 'Calculation',\n"
                           "    Label = 'Flow rate'}\n"
                           "  local Total = 0.0\n"
                           "  Total = 0.0\n"
                           "  for _, P in ipairs (self.Pollutants) do\n"
                           "    if P.IsActive then Total = Total + P:Flow (self.Temperature) * 1.05 end\n"
                           "  end\n"
                           "  return Total, Options\n"
                           "end\n");
    // Lua has no case statement, so an if chain replaces it. The line that copies Hours into H
    // stands where the case header was, and the range 0 .. 8 becomes a pair of comparisons.
    Declarations.push_back("function " + C + ":Efficiency (Load, Hours)\n"
                           "  local E\n"
                           "  local Base = 0.85\n"
                           "  -- an empirical fit, good between 10 % and 110 % load\n"
                           "  if Load < 0.1 then E = 0.0\n"
                           "  elseif Load > 1.1 then E = Base * (1.0 - (Load - 1.1) ^ 2)\n"
                           "  else E = Base * math.sqrt (Load) - 0.002 * Hours // 24\n"
                           "  end\n"
                           "  local H = Hours\n"
                           "  if H >= 0 and H <= 8 then E = E * 0.9\n"
                           "  elseif H == 9 or H == 10 or H == 11 then E = E * 0.95\n"
                           "  else E = math.min (E, 0.99)\n"
                           "  end\n"
                           "  return E\n"
                           "end\n");
    // The doubled backslash leaves the two characters \n in the Lua text; a real newline there
    // would break the string literal and add a line. The pcall takes the place of try and catch,
    // and the final return nil fills the line that keeps the body at 15.
    Declarations.push_back("function " + C + ":Report ()\n"
                           "  local I\n"
                           "  io.write ('Source ', self.Name, ': ')\n"
                           "  for I = 1, 10 do\n"
                           "    io.write (string.format ('%4d', I), ' ', string.format ('%12.3f', tofloat (self.FlowRate, \"ft^3 / min\")), ' ')\n"
                           "  end\n"
                           "  io.write ('\\n')\n"
                           "  --[[ the totals follow\n"
                           "     on the next lines ]]\n"
                           "  local Ok, E = pcall (function ()\n"
                           "    print ('Efficiency = ', self:Efficiency (0.75, 8000))\n"
                           "  end)\n"
                           "  if not Ok then print ('No efficiency: ', E.GetName) end\n"
                           "  return nil\n"
                           "end\n");
    Declarations.push_back("function Total" + C + " (Sources)\n"
                           "  local Sum\n"
                           "  Sum = 0.0\n"
                           "  for _, S in ipairs (Sources) do\n"
                           "    if S.Class == '" + C + "' and S.FlowRate ~= nil then\n"
                           "      Sum = Sum + tofloat (S.FlowRate, \"m^3 / s\")\n"
                           "    end\n"
                           "  end\n"
                           "  while Sum > 1.0e6 do Sum = Sum / 10.0 end\n"
                           "  repeat Sum = Sum - 1.0 until Sum < 100.0\n"
                           "  return Sum\n"
                           "end\n");
    // The percent sign is Lua's mod and binds tighter than the plus, so the value is 3000 + 1 =
    // 3001.
    Declarations.push_back("Limit" + C + " = 1.5e3 * 2 + 7 % 3\n");
    Declarations.push_back("Level" + C + " = {'Low', 'Medium', 'High'}\n");
    Declarations.push_back("function Show" + C + " ()\n"
                           "  local S\n"
                           "  S = " + C + ".new ()\n"
                           "  S:SetSlot ('Kind', 'Stack')\n"
                           "  S:Report ()\n"
                           "end\n");
    return Declarations;
}

// Writes the text byte for byte, binary mode keeping the newlines from being translated, and ends
// the process with status 1 if the file can't be opened or takes fewer bytes than given.
void WriteText(const std::string& Path, const std::string& Text)
{
    std::FILE* File = std::fopen(Path.c_str(), "wb");
    // The test of File comes first so that fwrite is not called with a null handle when the open
    // failed.
    const bool Written = File and std::fwrite(Text.data(), 1, Text.size(), File) == Text.size();
    if (File)
        std::fclose(File);
    if (not Written)
    {
        std::fprintf(stderr, "cannot write %s\n", Path.c_str());
        std::exit(1);
    }
}

// The declarations of a source of at least TargetLines lines.
std::vector<std::string> MakeSource(std::vector<std::string> (*Make)(int))
{
    std::vector<std::string> Declarations;
    int Lines = 0;
    // The size is tested only between rounds, so the last round is always completed: after 714
    // rounds there are 49,980 lines, and one more brings 50,050. With eight entries a round that
    // makes 5,720 declarations.
    for (int N = 0; Lines < TargetLines; ++N)
        for (const std::string& D : Make(N))
        {
            Declarations.push_back(D);
            Lines += CountLines(D);
        }
    return Declarations;
}

// Adds no separator, so it relies on each piece ending in a newline; otherwise the last token of
// one declaration could run into the first of the next.
std::string Join(const std::vector<std::string>& Declarations)
{
    std::string Whole;
    for (const std::string& D : Declarations)
        Whole += D;
    return Whole;
}

// Uses the steady clock, which does not jump when the system time is set.
double SecondsSince(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}

// Scans and parses the declarations one at a time, deleting each tree as soon as it is made.
double ParseAll(const std::vector<HVString>& Declarations)
{
    const auto Start = std::chrono::steady_clock::now();
    for (const HVString& D : Declarations)
    {
        // A new parser for each declaration, so its construction and destruction are part of the
        // measured time.
        YaccParser Parser(D);
        // The tree belongs to the caller. The unique_ptr is declared after the parser and is
        // therefore destroyed before it, at the end of each turn and within the measured time.
        std::unique_ptr<ASTNode> Tree(Parser.ParseDeclaration());
    }
    return SecondsSince(Start);
}

// Scans the whole text at once; Tokens receives the count.
double ScanAll(const HVString& Whole, long& Tokens)
{
    Tokens = 0;
    const auto Start = std::chrono::steady_clock::now();
    // The scanner hands over each token's value through this object, so it must outlive the
    // scanner and is declared first.
    TAMParserValue Value;
    LexScanner Scanner(Whole, Value);
    while (Scanner.GetNextToken() != 0)
    {
        // No parser is here to take over the nodes, so the loop frees them itself. This requires
        // the scanner to leave either a new node or null for each token; a pointer left from the
        // token before would be deleted twice.
        delete Value.Node;
        ++Tokens;
    }
    return SecondsSince(Start);
}
}

int main(int argc, char** argv)
{
    HVSetBadAssertMode(3);
    // Handled before the other arguments because this mode only writes the file and measures
    // nothing. The folder must already exist, since fopen does not create it.
    if (argc == 3 and std::string(argv[1]) == "lua")
    {
        const std::string Folder = std::string(argv[2]) + "/";
        WriteText(Folder + "bench.lua", Join(MakeSource(MakeLuaDeclarations)));
        return 0;
    }
    int WarmPasses = 1;
    if (argc == 3 and std::string(argv[1]) == "passes")
        WarmPasses = std::atoi(argv[2]);
    // atoi returns 0 for text that is not a number, so "passes x" ends in the usage message just
    // as "passes 0" does.
    if ((argc != 1 and argc != 3) or WarmPasses < 1)
    {
        std::fputs("usage: tam_parser_bench [passes N | lua FOLDER]\n", stderr);
        return 1;
    }

    // The texts are made before the clock starts, as the parser's callers hold them.
    const std::vector<std::string> Texts = MakeSource(MakeDeclarations);
    std::vector<HVString> Declarations;
    // The conversion to HVString is done here, outside the clock, so that ParseAll measures only
    // the front end.
    for (const std::string& Text : Texts)
        Declarations.emplace_back(Text.c_str(), static_cast<int>(Text.size()));
    const std::string Whole = Join(Texts);

    // The first pass finds the heap as the process starts; the next ones reuse what the first freed.
    const double ColdSeconds = ParseAll(Declarations);
    double WarmSeconds = ParseAll(Declarations);
    // Starts at 1 because one warm pass has already run: "passes 3" adds two more. The minimum is
    // kept because other work on the machine can only lengthen a pass.
    for (int Pass = 1; Pass < WarmPasses; ++Pass)
        WarmSeconds = std::min(WarmSeconds, ParseAll(Declarations));
    long Tokens = 0;
    // The temporary string is built before ScanAll starts its clock and lives until the call
    // returns, so the scanner can read from it throughout.
    const double ScanSeconds = ScanAll(HVString(Whole.c_str()), Tokens);

    // The cold time is printed twice, as "cold" and again as "seconds", the label the other
    // benchmarks use for their main figure.
    std::printf("lines %d\ntokens %ld\nbytes %zu\ndeclarations %zu\ncold %.6f\nwarm %.6f\nscan %.6f\n"
                "seconds %.6f\n",
                CountLines(Whole), Tokens, Whole.size(), Declarations.size(), ColdSeconds, WarmSeconds, ScanSeconds,
                ColdSeconds);
    return 0;
}
