// The two typed columns of the standard grid that the data-entry pages use: a choice among strings, shown as a
// drop-down in each cell, and a real number in a range, shown as a number input. A click on such a cell only
// moves the grid's focus cell; typing or a double click enters the control.
#pragma once

#include "lib/controls/HVF_StandardGridGlyph.h"

#include "lib/core/HV_List.h"

class HVF_StandardGridColumn_StringOneOf : public HVFStandardGridColumn<HVString>
{
public:
    // An empty initial choice leaves each new cell at the first choice.
    HVF_StandardGridColumn_StringOneOf(const HVString& aHeaderText, const HVString& anInitialChoice);

    void AddChoice(const HVString& Choice);
    // Byte for byte.
    bool IsChoice(const HVString& Text) const;
    void ClearChoices();

    Glyph* CreateCellGlyph() override;
    // The cell must be this column's drop-down ("SSLDG"); a value set must be one of the choices.
    HVString GetCellValue(Glyph* Cell) override;
    void SetCellValue(Glyph* Cell, const HVString& Value) override;

private:
    HVList<HVString> Choices;
    HVString InitialChoice;
};

class HVF_StandardGridColumn_FloatInput : public HVFStandardGridColumn<double>
{
public:
    // The limits a column without a bound passes: the most negative and the largest finite double.
    static double NoMinimum();
    static double NoMaximum();

    HVF_StandardGridColumn_FloatInput(const HVString& aHeaderText, double anInitialValue, int aNumSignificantDigits,
                                      double aMinimumValue, double aMaximumValue);

    // Undefined values are refused unless the initial value itself is undefined.
    Glyph* CreateCellGlyph() override;
    // The cell must be a number input ("FIG"); an undefined value reads as a NaN, and a value set must lie in
    // the range.
    double GetCellValue(Glyph* Cell) override;
    void SetCellValue(Glyph* Cell, const double& Value) override;

private:
    double InitialValue;
    int NumSignificantDigits;
    double MinimumValue;
    double MaximumValue;
};
