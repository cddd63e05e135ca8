/* The grammar of the TAM language: every goal the parser serves (code fragments, declarations, the program list,
   the units database, unit texts), the precedence of the operators, and the actions that build the syntax tree.

   Bison builds the LALR(1) tables from this file at build time; the driver that runs them, with its fixed stacks
   and its error handling, is YaccParser (TAM_YAC.cpp). In the actions $n is the node of the n-th symbol, @n its
   value entry with the source span, and $$ the result node. Names, numbers and strings arrive with their nodes;
   the node of a keyword, an operator or a punctuation mark is made when an action first reads its $n, so that
   the many that are dropped never are: an action drops a symbol with Discard (@n), and places a new node at a
   symbol's position with NewAt (node, @n). An action keeps, re-parents or deletes every node it reads, so that
   every node ends in the tree or is deleted.

   Syntax errors: a construct that names the error of a missing symbol has an error alternative, a rule of the
   form "X: token | error { raise }". The driver pops to the innermost state that can shift the error token, and
   the alternative's action raises the numbered error at the offending token. Where a list separator and the
   closing symbol of the enclosing construct would both expect something at the same place, the separator's
   alternative speaks, as the innermost construct. An action raises only before it changes any node, so that the
   driver's clean-up of its value stack deletes every node exactly once. */

%{
#include "language/compiler/TAM_YAC.h"

#include "language/compiler/TAM_BinaryOperatorASTNodes.h"
#include "language/compiler/TAM_ControlFlowASTNodes.h"
#include "language/compiler/TAM_DeclarationASTNodes.h"
#include "language/compiler/TAM_ExpressionASTNodes.h"
#include "language/compiler/TAM_ObjectASTNodes.h"
#include "language/compiler/TAM_StatementASTNodes.h"
#include "language/compiler/TAM_UnitNodes.h"
#include "language/runtime/TAM_CoreServices.h"
%}

%define api.token.prefix {tok}
%expect 0

/* The goal markers: never produced by the scanner; a parse starts with the marker of its goal. */
%token GoalLanguageUnit GoalDeclaration GoalProgramList GoalUnitsDatabase GoalUnitExpression GoalExpression
%token GoalStatement GoalUnitTest
/* The end of the text, as the grammar sees it. */
%token EndOfInput

%token Identifier IntegerConstant FloatConstant StringConstant
%token UnitQuote UnitMult UnitDiv UnitPower UnitSquare UnitCube
%token DotDot ".." NotEqual "<>" GreaterEqual ">=" LessEqual "<=" Assign ":="

%token And "and" Or "or" Not "not" Div "div" Mod "mod" Abs "abs" Round "round" Trunc "trunc" Floor "floor"
%token Ceiling "ceiling" Write "write" Writeln "writeln" Begin "begin" End "end" Action "action"
%token Procedure "procedure" Function "function" Program "program" Uses "uses" True "true" False "false"
%token If "if" ElseIf "elseif" Else "else" Of "of" Is "is" In "in" For "for" To "to" Downto "downto" Do "do"
%token Pred "pred" Succ "succ" Min "min" Max "max" Case "case" BaseUnits "baseunits" Measures "measures"
%token UnitPrefixes "unitprefixes" Synonyms "synonyms" Conversion "conversion" Var "var" Const "const"
%token Type "type" Integer "integer" Float "float" String "string" Boolean "boolean" Sqr "sqr" Sqrt "sqrt"
%token CubeRoot "cuberoot" While "while" Repeat "repeat" Until "until" Return "return" OneOf "oneof"
%token List "list" Time "time" Date "date" Class "class" Slot "slot" New "new" ClassOption "classoption"
%token MemberOption "memberoption" Typeof "typeof" Cast "cast" SetSlot "setslot" ClearSlot "clearslot"
%token ResetSlot "resetslot" ForEach "foreach" SuchThat "suchthat" EvaluateIfPossible "evaluateifpossible"
%token ToFloat "tofloat" Try "try" Catch "catch" Throw "throw" IsDefined "isdefined"
%token CopyInstance "copyinstance" LinkInstance "linkinstance" ToString "tostring"

/* Operator precedence, loosest first. An optional part that may be missing where a construct with an error
   alternative could begin yields to that alternative when the text goes wrong there. */
%precedence OptionalPartMissing
%left '=' "<>" '<' '>' "<=" ">="
%left '+' '-' "or"
%left '*' '/' "div" "mod" "and"
%right '^'
%precedence UnitQuote
%precedence "not" PrefixOperator
%precedence '.' "typeof"

/* Inside unit quotes: division loosest, then multiplication, then powers; sq and cu bind their factor. */
%left UnitDiv
%left UnitMult
%precedence UnitPower
%precedence UnitSquare UnitCube

/* An optional part that may be missing where a construct with an error alternative could begin: when the text
   goes wrong there, the error alternative speaks. */
%precedence error

%start start

%%

/* ---- Goals ---------------------------------------------------------------------------------------------- */

/* The first rule: the driver accepts when it is reduced. */
start
    : GoalLanguageUnit block end_of_input                { $$ = $2; }
    | GoalDeclaration declaration end_of_input           { $$ = $2; }
    | GoalProgramList program_list end_of_input          { $$ = $2; }
    | GoalUnitsDatabase units_database end_of_input      { $$ = $2; }
    | GoalUnitExpression quoted_unit end_of_input        { $$ = $2; }
    | GoalExpression expression end_of_input             { $$ = $2; }
    | GoalStatement statement end_of_input               { $$ = $2; }
    | GoalUnitTest unit_test end_of_input                { $$ = $2; }
    ;

end_of_input
    : EndOfInput
    | error                                              { RaiseSyntaxError(6); }
    ;

/* ---- Global declarations ---------------------------------------------------------------------------------- */

declaration
    : action_declaration semicolon                       { Discard(@2); }
    | procedure_declaration semicolon                    { Discard(@2); }
    | function_declaration semicolon                     { Discard(@2); }
    | var_declaration semicolon                          { Discard(@2); }
    | const_declaration semicolon                        { Discard(@2); }
    | type_declaration semicolon                         { Discard(@2); }
    | class_declaration semicolon                        { Discard(@2); }
    | slot_declaration semicolon                         { Discard(@2); }
    ;

action_declaration
    : "action" Identifier semicolon block end_keyword action_keyword end_name
        {
            CheckEndName($2, $7);
            $$ = Adopt($1, {$2, $4});
            Discard(@3, @5, @6, @7);
        }
    ;

procedure_declaration
    : "procedure" routine_name formal_parameters semicolon block end_keyword procedure_keyword end_name
        {
            CheckEndName($2, $8);
            $$ = Adopt($1, {$2, $3, nullptr, $5});
            Discard(@4, @6, @7, @8);
        }
    ;

function_declaration
    : "function" routine_name formal_parameters colon type semicolon block end_keyword function_keyword end_name
        {
            CheckEndName($2, $10);
            $$ = Adopt(NewAt(new ProcedureASTNode(false), @1), {$2, $3, $5, $7});
            Discard(@1, @4, @6, @8, @9, @10);
        }
    ;

slot_declaration
    : "slot" member_name colon type semicolon block end_keyword slot_keyword end_name
        {
            CheckEndName($2, $9);
            $$ = Adopt(NewAt(new ProcedureASTNode(true), @1), {$2, nullptr, $4, $6});
            Discard(@1, @3, @5, @7, @8, @9);
        }
    ;

var_declaration
    : "var" Identifier colon type                        { $$ = Adopt($1, {$2, $4}); Discard(@3); }
    ;

const_declaration
    : "const" Identifier equals_keyword expression       { $$ = Adopt($1, {$2, $4}); Discard(@3); }
    ;

type_declaration
    : "type" Identifier equals_keyword type              { $$ = Adopt($1, {$2, $4}); Discard(@3); }
    ;

class_declaration
    : "class" Identifier superclass class_member_list "end" class_keyword end_name
        {
            CheckEndName($2, $7);
            $$ = Adopt($1, {$2, $3, $4});
            Discard(@5, @6, @7);
        }
    ;

routine_name
    : member_name
    | Identifier
    ;

member_name
    : Identifier '.' Identifier                          { $$ = Adopt($2, {$1, $3}); }
    ;

end_name
    : routine_name
    | %empty                                             { $$ = nullptr; }
    ;

formal_parameters
    : '(' parameter_group_list ')'                       { $$ = $2; Discard(@1, @3); }
    | %empty                                             { $$ = nullptr; }
    ;

parameter_group_list
    : parameter_group
    | parameter_group_list semicolon parameter_group     { $$ = Adopt($2, {$1, $3}); }
    ;

parameter_group
    : identifier_list colon type
        {
            $$ = Adopt(NewAt(new FormalParamASTNode, @1), {$1, $3});
            Discard(@2);
        }
    ;

identifier_list
    : name
    | identifier_list ',' name                           { $$ = Adopt($2, {$1, $3}); }
    ;

name
    : Identifier
    | error                                              { RaiseSyntaxError(18); }
    ;

/* ---- Classes ---------------------------------------------------------------------------------------------- */

superclass
    : '(' superclass_name closing_parenthesis            { $$ = $2; Discard(@1, @3); }
    | %empty                                             { $$ = nullptr; }
    ;

superclass_name
    : Identifier
    | error                                              { RaiseSyntaxError(66); }
    ;

/* The header's own ";" stands in front of the first (possibly empty) member. */
class_member_list
    : semicolon class_member                             { $$ = $2; Discard(@1); }
    | class_member_list semicolon class_member           { $$ = Adopt($2, {$1, $3}); }
    ;

class_member
    : "classoption" less_keyword name comma expression greater_keyword
        {
            $$ = Adopt($1, {$3, $5});
            Discard(@2, @4, @6);
        }
    | "function" Identifier formal_parameters colon type
        {
            $$ = Adopt(NewAt(new ClassMemberASTNode(decFunctionMember), @1), {$2, $3, $5});
            Discard(@1, @4);
        }
    | "procedure" Identifier formal_parameters
        {
            $$ = Adopt(NewAt(new ClassMemberASTNode(decProcedureMember), @1), {$2, $3, nullptr});
            Discard(@1);
        }
    | "slot" Identifier colon type
        {
            $$ = Adopt(NewAt(new ClassMemberASTNode(decSlotMember), @1), {$2, nullptr, $4});
            Discard(@1, @3);
        }
    | %empty                                             { $$ = new NoOpASTNode; }
    ;

/* ---- Types ------------------------------------------------------------------------------------------------ */

type
    : "integer"
    | "float" %prec OptionalPartMissing
    | "string"
    | "boolean"
    | "time"
    | "date"
    | Identifier
    | "float" quoted_unit                                { $$ = Adopt($2, {$1}); }
    | "oneof" opening_parenthesis string_list ')'        { $$ = Adopt($1, {$3}); Discard(@2, @4); }
    | "list" of_keyword type                             { $$ = Adopt($1, {$3}); Discard(@2); }
    ;

string_list
    : string
    | string_list comma string                           { $$ = Adopt($2, {$1, $3}); }
    ;

string
    : StringConstant
    | error                                              { RaiseSyntaxError(19); }
    ;

/* ---- The program list ------------------------------------------------------------------------------------- */

program_list
    : program_entry
    | program_list ';' program_entry                     { $$ = Adopt($2, {$1, $3}); }
    ;

program_entry
    : "program" name                                     { $$ = Adopt($1, {$2}); }
    | "uses" string                                      { $$ = Adopt($1, {$2}); }
    | %empty                                             { $$ = new NoOpASTNode; }
    ;

/* ---- Statements ------------------------------------------------------------------------------------------- */

block
    : statement_list                                     { $$ = new BlockASTNode($1); }
    ;

statement_list
    : statement
    | statement_list ';' statement                       { $$ = Adopt($2, {$1, $3}); }
    ;

statement
    : "memberoption" less_keyword name comma expression greater_keyword
        {
            $$ = Adopt($1, {$3, $5});
            Discard(@2, @4, @6);
        }
    | "var" Identifier colon type
        {
            $$ = Adopt(NewAt(new LocalVarASTNode, @1), {$2, $4});
            Discard(@1, @3);
        }
    | "const" Identifier equals_keyword expression
        {
            static_cast<ConstASTNode*>($1)->IsLocal = true;
            $$ = Adopt($1, {$2, $4});
            Discard(@3);
        }
    | "type" Identifier equals_keyword type
        {
            static_cast<TypeASTNode*>($1)->IsLocal = true;
            $$ = Adopt($1, {$2, $4});
            Discard(@3);
        }
    | procedure_declaration
    | function_declaration
    | "return" return_value                              { $$ = Adopt($1, {$2}); }
    | "write" opening_parenthesis write_item_list closing_parenthesis
        {
            $$ = Adopt($1, {$3});
            Discard(@2, @4);
        }
    | "writeln"                                          { $$ = $1; }
    | "writeln" '(' write_item_list closing_parenthesis  { $$ = Adopt($1, {$3}); Discard(@2, @4); }
    | "while" expression do_keyword block end_keyword while_keyword
        {
            $$ = Adopt($1, {$2, $4});
            Discard(@3, @5, @6);
        }
    | "repeat" block until_keyword expression            { $$ = Adopt($1, {$2, $4}); Discard(@3); }
    | "for" name assign_keyword expression direction expression do_keyword block end_keyword for_keyword
        {
            $$ = Adopt($1, {$2, $4, $5, $6, $8});
            Discard(@3, @7, @9, @10);
        }
    | "foreach" name in_keyword expression filter do_keyword block end_keyword foreach_keyword
        {
            $$ = Adopt($1, {$2, $4, $5, $7});
            Discard(@3, @6, @8, @9);
        }
    | "case" expression is_keyword case_branch_list case_else end_keyword case_keyword
        {
            $$ = Adopt($1, {$2, $4, $5});
            Discard(@3, @6, @7);
        }
    | "if" expression block if_rest end_keyword if_keyword
        {
            $$ = Adopt($1, {$2, $3, $4});
            Discard(@5, @6);
        }
    | "try" block catch_keyword opening_parenthesis name catch_variable closing_parenthesis block end_keyword
      try_keyword
        {
            $$ = Adopt($1, {$2, $5, $6, $8});
            Discard(@3, @4, @7, @9, @10);
        }
    | "throw" expression                                 { $$ = Adopt($1, {$2}); }
    | "begin" block end_keyword                          { $$ = Adopt($1, {$2}); Discard(@3); }
    | "setslot" opening_parenthesis name comma slot_value closing_parenthesis
        {
            $$ = Adopt($1, {$3, $5});
            Discard(@2, @4, @6);
        }
    | "clearslot" opening_parenthesis name closing_parenthesis
        {
            $$ = Adopt($1, {$3});
            Discard(@2, @4);
        }
    | "resetslot" opening_parenthesis name closing_parenthesis
        {
            $$ = Adopt($1, {$3});
            Discard(@2, @4);
        }
    | designator assignment                              { $$ = MakeCallOrAssignment($1, $2); }
    | %empty                                             { $$ = new NoOpASTNode; }
    ;

return_value
    : slot_value
    | %empty %prec OptionalPartMissing                   { $$ = nullptr; }
    ;

slot_value
    : expression
    | '?'
    ;

write_item_list
    : write_item
    | write_item_list ',' write_item                     { $$ = Adopt($2, {$1, $3}); }
    ;

write_item
    : expression
    | expression ':' format_code
        {
            $$ = Adopt(NewAt(new WriteFormatASTNode(GetFormatText($3)), @1), {$1});
            Discard(@2, @3);
        }
    ;

format_code
    : StringConstant
    | IntegerConstant
    | error                                              { RaiseSyntaxError(133); }
    ;

direction
    : "to"
    | "downto"
    | error                                              { RaiseSyntaxError(27, "'to' or 'downto'"); }
    ;

filter
    : "suchthat" expression                              { $$ = $2; Discard(@1); }
    | %empty                                             { $$ = nullptr; }
    ;

case_branch_list
    : case_branch
    | case_branch_list case_branch                       { $$ = Adopt(new SemicolonASTNode, {$1, $2}); }
    ;

case_branch
    : in_keyword case_label_list ':' block
        {
            $$ = Adopt(new CaseSelectionASTNode, {$2, $4});
            Discard(@1, @3);
        }
    ;

case_label_list
    : case_label
    | case_label_list comma case_label                   { $$ = Adopt($2, {$1, $3}); }
    ;

case_label
    : expression                                         { $$ = Adopt(NewAt(new CaseChoiceASTNode, @1), {$1}); }
    | expression ".." expression
        {
            $$ = Adopt(NewAt(new CaseRangeASTNode, @1), {$1, $3});
            Discard(@2);
        }
    | expression ".." %prec OptionalPartMissing
        {
            $$ = Adopt(NewAt(new CaseRangeASTNode, @1), {$1, nullptr});
            Discard(@2);
        }
    | ".." expression
        {
            $$ = Adopt(NewAt(new CaseRangeASTNode, @1), {nullptr, $2});
            Discard(@1);
        }
    ;

case_else
    : "else" block                                       { $$ = $2; Discard(@1); }
    | %empty %prec OptionalPartMissing                   { $$ = nullptr; }
    ;

if_rest
    : "elseif" expression block if_rest
        {
            $$ = Adopt(NewAt(new IfASTNode, @1), {$2, $3, $4});
            Discard(@1);
        }
    | "else" block                                       { $$ = $2; Discard(@1); }
    | %empty                                             { $$ = nullptr; }
    ;

catch_variable
    : Identifier
    | %empty                                             { $$ = nullptr; }
    ;

/* Calls and assignments as statements. */
designator
    : designator '.' call_part                           { $$ = Adopt($2, {$1, $3}); }
    | call_part
    ;

call_part
    : Identifier arguments                               { $$ = MakeCall($1, $2); }
    ;

arguments
    : '(' expression_list closing_parenthesis            { $$ = $2; Discard(@1, @3); }
    | %empty                                             { $$ = nullptr; }
    ;

assignment
    : ":=" expression                                    { $$ = Adopt($1, {nullptr, $2}); }
    | %empty                                             { $$ = nullptr; }
    ;

/* ---- Expressions ------------------------------------------------------------------------------------------ */

expression
    : expression '+' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression '-' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression '*' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression '/' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression "div" expression                        { $$ = Adopt($2, {$1, $3}); }
    | expression "mod" expression                        { $$ = Adopt($2, {$1, $3}); }
    | expression '^' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression '=' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression "<>" expression                         { $$ = Adopt($2, {$1, $3}); }
    | expression '<' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression '>' expression                          { $$ = Adopt($2, {$1, $3}); }
    | expression "<=" expression                         { $$ = Adopt($2, {$1, $3}); }
    | expression ">=" expression                         { $$ = Adopt($2, {$1, $3}); }
    | expression "and" expression                        { $$ = Adopt($2, {$1, $3}); }
    | expression "or" expression                         { $$ = Adopt($2, {$1, $3}); }
    | expression '.' member_call                         { $$ = Adopt($2, {$1, $3}); }
    | expression "typeof" name                           { $$ = Adopt($2, {$1, $3}); }
    | expression UnitQuote unit_expression closing_quote
        {
            /* The unit's text runs to the end of the closing quote. */
            $3->SetSourceSpan($3->GetSourceStart(), @4.SourceEnd);
            $$ = Adopt($2, {$1, $3});
            Discard(@4);
        }
    | '+' expression %prec PrefixOperator                { $$ = $2; Discard(@1); }
    | '-' expression %prec PrefixOperator
        {
            $$ = Adopt(NewAt(new UnaryMinusASTNode, @1), {$2});
            Discard(@1);
        }
    | "not" expression                                   { $$ = Adopt($1, {$2}); }
    | "cast" opening_parenthesis name comma expression closing_parenthesis
        {
            $$ = Adopt($1, {$3, $5});
            Discard(@2, @4, @6);
        }
    | builtin_1 opening_parenthesis expression closing_parenthesis
        {
            $$ = Adopt($1, {$3});
            Discard(@2, @4);
        }
    | builtin_n opening_parenthesis expression_list closing_parenthesis
        {
            $$ = Adopt($1, {$3});
            Discard(@2, @4);
        }
    | "tofloat" opening_parenthesis expression comma tofloat_units closing_parenthesis
        {
            $$ = Adopt($1, {$3, $5});
            Discard(@2, @4, @6);
        }
    | '(' expression closing_parenthesis                 { $$ = $2; Discard(@1, @3); }
    | primary
    ;

builtin_1
    : "abs" | "round" | "trunc" | "floor" | "ceiling" | "sqr" | "sqrt" | "cuberoot" | "time" | "date" | "pred"
    | "succ" | "evaluateifpossible" | "isdefined" | "copyinstance" | "linkinstance"
    ;

builtin_n
    : "min" | "max" | "tostring"
    ;

tofloat_units
    : opening_quote unit_expression closing_quote        { $$ = Adopt($1, {nullptr, $2}); Discard(@3); }
    | opening_quote closing_quote                        { $$ = Adopt($1, {nullptr, nullptr}); Discard(@2); }
    ;

member_call
    : Identifier arguments                               { $$ = MakeCall($1, $2); }
    ;

expression_list
    : expression
    | expression_list ',' expression                     { $$ = Adopt($2, {$1, $3}); }
    ;

primary
    : IntegerConstant
    | FloatConstant
    | StringConstant
    | "true"
    | "false"
    | "new" name                                         { $$ = Adopt($1, {$2}); }
    | Identifier '(' expression_list closing_parenthesis
        {
            $$ = MakeCall($1, $3);
            Discard(@2, @4);
        }
    | Identifier                                         { $$ = $1; $$->SetAccessMode(amRValue); }
    | error                                              { RaiseSyntaxError(8); }
    ;

/* ---- Unit operators --------------------------------------------------------------------------------------- */

quoted_unit
    : opening_quote unit_expression closing_quote        { $$ = Adopt($1, {nullptr, $2}); Discard(@3); }
    ;

unit_expression
    : unit_expression UnitMult unit_expression           { $$ = Adopt($2, {$1, $3}); }
    | unit_expression UnitDiv unit_expression            { $$ = Adopt($2, {$1, $3}); }
    | unit_expression UnitPower unit_power               { $$ = Adopt($2, {$1, $3}); }
    | UnitSquare unit_expression                         { $$ = Adopt($1, {$2}); }
    | UnitCube unit_expression                           { $$ = Adopt($1, {$2}); }
    | '(' unit_expression closing_parenthesis            { $$ = $2; Discard(@1, @3); }
    | Identifier
        {
            $$ = NewAt(new UnitNameASTNode($1->GetText()), @1);
            Discard(@1);
        }
    ;

unit_power
    : IntegerConstant
    | error                                              { RaiseSyntaxError(32); }
    ;

opening_quote
    : UnitQuote
    | error                                              { RaiseSyntaxError(30); }
    ;

closing_quote
    : UnitQuote
    | error                                              { RaiseSyntaxError(30); }
    ;

/* ---- The units database ----------------------------------------------------------------------------------- */

units_database
    : base_units_statement prefixes_statement database_statement_list
        {
            $$ = Adopt(new UnitDatabaseASTNode, {$1, $2, $3});
        }
    ;

base_units_statement
    : base_units_keyword base_unit_list semicolon        { $$ = $2; Discard(@1, @3); }
    ;

base_unit_list
    : base_unit
    | base_unit_list ',' base_unit                       { $$ = Adopt($2, {$1, $3}); }
    ;

base_unit
    : string measures_keyword string                     { $$ = Adopt($2, {$1, $3}); }
    ;

prefixes_statement
    : unit_prefixes_keyword prefix_list semicolon        { $$ = $2; Discard(@1, @3); }
    ;

prefix_list
    : prefix
    | prefix_list ',' prefix                             { $$ = Adopt($2, {$1, $3}); }
    ;

prefix
    : string equals_keyword float_number
        {
            $$ = Adopt(new UnitPrefixPairASTNode, {$1, $3});
            Discard(@2);
        }
    ;

database_statement_list
    : database_statement
    | database_statement_list ';' database_statement     { $$ = Adopt($2, {$1, $3}); }
    ;

database_statement
    : "conversion" float_number string equals_keyword float_number target_unit
        {
            $$ = Adopt($1, {$2, $3, $5, $6});
            Discard(@4);
        }
    | "synonyms" for_keyword string equals_keyword string_list %prec OptionalPartMissing
        {
            $$ = Adopt($1, {$3, $5});
            Discard(@2, @4);
        }
    | %empty                                             { $$ = new NoOpASTNode; }
    ;

target_unit
    : opening_quote unit_expression closing_quote        { $$ = Adopt($1, {nullptr, $2}); Discard(@3); }
    | opening_quote closing_quote                        { $$ = Adopt($1, {nullptr, nullptr}); Discard(@2); }
    ;

float_number
    : FloatConstant
    | error                                              { RaiseSyntaxError(29); }
    ;

/* A number, a unit and a target unit. */
unit_test
    : number quoted_unit "to" quoted_unit
        {
            $$ = Adopt(new UnitTestASTNode, {$1, $2, $4});
            Discard(@3);
        }
    ;

number
    : FloatConstant
    | IntegerConstant
    | error                                              { RaiseSyntaxError(36); }
    ;

/* ---- Punctuation and keywords whose absence is reported ----------------------------------------------------- */

semicolon             : ';'            | error { RaiseSyntaxError(14); } ;
comma                 : ','            | error { RaiseSyntaxError(46); } ;
colon                 : ':'            | error { RaiseSyntaxError(42); } ;
opening_parenthesis   : '('            | error { RaiseSyntaxError(10); } ;
closing_parenthesis   : ')'            | error { RaiseSyntaxError(11); } ;
end_keyword           : "end"          | error { RaiseSyntaxError(17); } ;
less_keyword          : '<'            | error { RaiseSyntaxError(27, "<"); } ;
greater_keyword       : '>'            | error { RaiseSyntaxError(27, ">"); } ;
equals_keyword        : '='            | error { RaiseSyntaxError(27, "="); } ;
assign_keyword        : ":="           | error { RaiseSyntaxError(27, "assign"); } ;
if_keyword            : "if"           | error { RaiseSyntaxError(27, "if"); } ;
of_keyword            : "of"           | error { RaiseSyntaxError(27, "of"); } ;
is_keyword            : "is"           | error { RaiseSyntaxError(27, "is"); } ;
in_keyword            : "in"           | error { RaiseSyntaxError(27, "in"); } ;
case_keyword          : "case"         | error { RaiseSyntaxError(27, "case"); } ;
for_keyword           : "for"          | error { RaiseSyntaxError(27, "for"); } ;
foreach_keyword       : "foreach"      | error { RaiseSyntaxError(27, "foreach"); } ;
action_keyword        : "action"       | error { RaiseSyntaxError(27, "action"); } ;
procedure_keyword     : "procedure"    | error { RaiseSyntaxError(27, "procedure"); } ;
function_keyword      : "function"     | error { RaiseSyntaxError(27, "function"); } ;
class_keyword         : "class"        | error { RaiseSyntaxError(27, "class"); } ;
slot_keyword          : "slot"         | error { RaiseSyntaxError(27, "slot"); } ;
do_keyword            : "do"           | error { RaiseSyntaxError(27, "do"); } ;
while_keyword         : "while"        | error { RaiseSyntaxError(27, "while"); } ;
until_keyword         : "until"        | error { RaiseSyntaxError(27, "until"); } ;
try_keyword           : "try"          | error { RaiseSyntaxError(27, "try"); } ;
catch_keyword         : "catch"        | error { RaiseSyntaxError(27, "catch"); } ;
base_units_keyword    : "baseunits"    | error { RaiseSyntaxError(27, "BaseUnits"); } ;
unit_prefixes_keyword : "unitprefixes" | error { RaiseSyntaxError(27, "UnitPrefixes"); } ;
measures_keyword      : "measures"     | error { RaiseSyntaxError(27, "measures"); } ;

%%
