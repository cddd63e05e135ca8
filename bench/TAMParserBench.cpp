// Speed of the language's front end: a generated model source of 50,000 lines (classes, member bodies, global
// functions and procedures with loops, case statements, writes and unit operators) is scanned alone, then parsed
// one declaration at a time as the program object compiles a model. Prints lines and tokens per second; it
// judges nothing.
#include "language/compiler/TAM_ASTNode.h"
#include "language/compiler/TAM_LexScanner.h"
#include "language/compiler/TAM_YAC.h"
#include "lib/core/HV_Debug.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int TargetLines = 50000;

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
    const std::string C = "Source" + std::to_string(N);
    std::vector<std::string> Declarations;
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

double SecondsSince(std::chrono::steady_clock::time_point Start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}
}

int main()
{
    HVSetBadAssertMode(3);

    std::vector<std::string> Declarations;
    int Lines = 0;
    for (int N = 0; Lines < TargetLines; ++N)
        for (const std::string& D : MakeDeclarations(N))
        {
            Declarations.push_back(D);
            Lines += CountLines(D);
        }
    std::string Whole;
    for (const std::string& D : Declarations)
        Whole += D;

    // Scanning alone, the whole text at once.
    long Tokens = 0;
    auto Start = std::chrono::steady_clock::now();
    {
        TAMParserValue Value;
        LexScanner Scanner(Whole.c_str(), Value);
        while (Scanner.GetNextToken() != 0)
        {
            delete Value.Node;
            ++Tokens;
        }
    }
    const double ScanSeconds = SecondsSince(Start);

    // Scanning and parsing, one declaration at a time; the trees are deleted as they are made.
    Start = std::chrono::steady_clock::now();
    for (const std::string& D : Declarations)
    {
        YaccParser Parser(D.c_str());
        std::unique_ptr<ASTNode> Tree(Parser.ParseDeclaration());
    }
    const double ParseSeconds = SecondsSince(Start);

    std::printf("TAM front end: %d lines, %ld tokens, %zu declarations\n", Lines, Tokens, Declarations.size());
    std::printf("  scan only        %8.3f s  %10.0f lines/s  %11.0f tokens/s\n", ScanSeconds, Lines / ScanSeconds,
                Tokens / ScanSeconds);
    std::printf("  scan and parse   %8.3f s  %10.0f lines/s  %11.0f tokens/s\n", ParseSeconds, Lines / ParseSeconds,
                Tokens / ParseSeconds);
    return 0;
}
