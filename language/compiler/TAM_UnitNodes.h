// Syntax-tree nodes of physical units: the unit operator in double quotes and the unit expression inside it, and
// the statements of the units database. Each evaluates itself into a PhysicalUnit (EvaluateUnits); the database
// nodes fill the active PhysicalUnitManager as they are evaluated, in source order. The reader of unit texts
// that the runtime's units use is the grammar with these nodes.
#pragma once

#include "language/compiler/TAM_ASTNode.h"

// ---- Reading unit texts --------------------------------------------------------------------------------------

// The name of the text resource that holds the shipped units database.
constexpr const char* TAMUnitsDatabaseResourceName = "TAMGUI_PHYSUNIT";

// Makes the grammar the reader of unit texts and units database texts (TAMSetUnitTextReader).
void TAMInstallUnitTextReader();

// Start-up: installs the reader and loads the shipped database into the process manager; loads nothing once the
// database is loaded.
void TAMLoadUnitsDatabase();

// ---- Unit operators and unit expressions ---------------------------------------------------------------------

// A quoted unit. Child 0 is what the unit applies to (the type word float, a value, or nothing in a target
// unit); child 1 the unit expression, null for empty quotes (dimensionless, scale 1).
class UnitOpASTNode : public TwoChildASTNode
{
public:
    ~UnitOpASTNode() override;
    HVString GetNodeName() const override { return "Unit Op"; }
    // Evaluates the unit expression into Unit, which is left as it is for empty quotes.
    void EvaluateUnits(PhysicalUnit& Unit) override;
    // The type float followed by a unit (child 0 is the type word): the Float with units type of the unit, named
    // by its text.
    TAMType EvaluateType(TAMCompileContext& Context) override;
    // A value followed by a unit: the value's code, converted to the unit's Float with units type as an explicit
    // conversion asks (error 47 at the opening quote when there is none).
    void GenerateCode(TAMCompileContext& Context) override;

private:
    // The unit named by its text as written, in quotes.
    PhysicalUnit EvaluateWrittenUnit(const TAMCompileContext& Context);
};

// A unit name, with or without a prefix, resolved when evaluated (error 33 at the name).
class UnitNameASTNode : public ZeroChildASTNode
{
public:
    explicit UnitNameASTNode(const HVString& aName);
    ~UnitNameASTNode() override;
    HVString GetNodeName() const override { return "Unit Name " + Name; }
    HVString GetText() const override { return Name; }
    void EvaluateUnits(PhysicalUnit& Unit) override;

private:
    HVString Name;
};

// Child 0 times child 1.
class UnitMultASTNode : public TwoChildASTNode
{
public:
    ~UnitMultASTNode() override;
    HVString GetNodeName() const override { return "Unit Mult"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// Child 0 divided by child 1.
class UnitDivASTNode : public TwoChildASTNode
{
public:
    ~UnitDivASTNode() override;
    HVString GetNodeName() const override { return "Unit Div"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// Child 0 to the power of child 1, an integer constant of -128 to 127.
class UnitPowerASTNode : public TwoChildASTNode
{
public:
    ~UnitPowerASTNode() override;
    HVString GetNodeName() const override { return "Unit Power"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// "sq" or "square": child 0 squared.
class UnitSquareASTNode : public OneChildASTNode
{
public:
    ~UnitSquareASTNode() override;
    HVString GetNodeName() const override { return "Unit Square"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// "cu" or "cubic": child 0 cubed.
class UnitCubeASTNode : public OneChildASTNode
{
public:
    ~UnitCubeASTNode() override;
    HVString GetNodeName() const override { return "Unit Cube"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// ---- The units database ----------------------------------------------------------------------------------------

// The whole database: child 0 the base units, child 1 the prefixes, child 2 the statements, each a single item
// or a chain of separators. Base units first, then prefixes and statements in source order.
class UnitDatabaseASTNode : public ThreeChildASTNode
{
public:
    ~UnitDatabaseASTNode() override;
    HVString GetNodeName() const override { return "UnitDatabase"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// A base unit: child 0 its name, child 1 what it measures (string constants).
class MeasuresASTNode : public TwoChildASTNode
{
public:
    ~MeasuresASTNode() override;
    HVString GetNodeName() const override { return "Measures"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// A prefix: child 0 its name, child 1 its factor (a float constant). Error 35 when it is defined twice.
class UnitPrefixPairASTNode : public TwoChildASTNode
{
public:
    ~UnitPrefixPairASTNode() override;
    HVString GetNodeName() const override { return "Unit Prefix"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// Child 0 names a defined unit (error 33 at the keyword otherwise); child 1 is the list of its new names, each
// entered as a copy of it (error 34 at the keyword for a name already taken).
class SynonymsASTNode : public TwoChildASTNode
{
public:
    ~SynonymsASTNode() override;
    HVString GetNodeName() const override { return "Synonyms"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// Conversion C1 'N' = C2 "U": child 0 the count C1, child 1 the name N, child 2 the factor C2, child 3 the
// target unit U. N gets U's powers and C2 / C1 times U's scale (error 34 at the keyword when N is taken).
class ConversionASTNode : public FourChildASTNode
{
public:
    ~ConversionASTNode() override;
    HVString GetNodeName() const override { return "Conversion"; }
    void EvaluateUnits(PhysicalUnit& Unit) override;
};

// The keywords that open the two lists of the database; the grammar deletes them.
class BaseUnitsASTNode : public ZeroChildASTNode
{
public:
    ~BaseUnitsASTNode() override;
    HVString GetNodeName() const override { return "Base Units"; }
};

class UnitPrefixesASTNode : public ZeroChildASTNode
{
public:
    ~UnitPrefixesASTNode() override;
    HVString GetNodeName() const override { return "Unit Prefixes"; }
};

// A number, a unit and a target unit: the construct of the grammar's unit-test goal, which nothing evaluates.
class UnitTestASTNode : public ThreeChildASTNode
{
public:
    ~UnitTestASTNode() override;
    HVString GetNodeName() const override { return "UnitTest"; }
};
