/*
 * Builds a grid of forty stacks, with its four columns held as members of the glyph that contains
 * it, and describes the grid's change notifications as text. The constructor sets up the columns,
 * adds them to the grid, and only then inserts rows and writes cells, which are addressed by row
 * number and column object.
 */
#include "tools/gallery/GalleryGrids.h"

#include "lib/controls/HVF_SimpleGridGlyph.h"
#include "lib/controls/HVF_StandardGridColumns.h"

#include "lib/gui/HVF_MarginGlyph.h"
#include "lib/gui/HVF_NullContainerGlyph.h"

#include "lib/core/HV_StringStream.h"

#include <string>

namespace {

// Keeps the columns, which the grid does not own, as long as the grid shows them.
class FlowRatesGlyph : public NullContainerGlyph
{
public:
    FlowRatesGlyph()
        : Pollutant("Pollutant", "Particulates"),
          FlowRate("Flow rate (kg/h)", 0.0, 4, 0.0, HVF_StandardGridColumn_FloatInput::NoMaximum()),
          Efficiency("Removal (%)", 90.0, 3, 0.0, 100.0),
          Temperature("Temperature (C)", 20.0, 4, -273.15, HVF_StandardGridColumn_FloatInput::NoMaximum())
    {
        // Includes each name the rows below use; "Carbon monoxide" is offered but not used by a
        // row.
        for (const char* Name : {"Particulates", "Sulphur dioxide", "Nitrogen oxides", "Carbon monoxide", "Lead"})
            Pollutant.AddChoice(Name);
        auto* Simple = new SimpleGridGlyph(SimpleGridGlyph::sgAddRowButton | SimpleGridGlyph::sgRemoveRowButton |
                                               SimpleGridGlyph::sgMoveRowButtons | SimpleGridGlyph::sgKeepOneRow,
                                           SimpleGridGlyph::tpBelowGrid);
        // Done before the grid is fetched and filled.
        Simple->EnsureInitialized();
        StandardGridGlyph* Grid = Simple->GetGrid();
        // The casts give the list a single element type, as the columns are of two classes. The
        // order here is the order in which they are added.
        for (HVFStandardGridColumnBase* Column :
             {static_cast<HVFStandardGridColumnBase*>(&Pollutant), static_cast<HVFStandardGridColumnBase*>(&FlowRate),
              static_cast<HVFStandardGridColumnBase*>(&Efficiency),
              static_cast<HVFStandardGridColumnBase*>(&Temperature)})
            Grid->AddColumn(Column);
        const char* const Pollutants[] = {"Particulates", "Sulphur dioxide", "Nitrogen oxides", "Lead"};
        for (int Stack = 1; Stack <= 40; ++Stack)
        {
            // Stack 1 gets "Sulphur dioxide", 12.5 kg/h and 85 degrees; stack 4 wraps to index 0,
            // "Particulates". The removal column is not written.
            const HVString Name = HVString("Stack ") + HVString(std::to_string(Stack).c_str());
            Grid->InsertRowWithHeader(Name, GridGlyph::arLast, 0);
            // The row was added last, so its index is one less than the count.
            const int Row = Grid->GetNumRows() - 1;
            Grid->SetCellValue(Row, Pollutant, HVString(Pollutants[Stack % 4]));
            Grid->SetCellValue(Row, FlowRate, 12.5 * Stack);
            Grid->SetCellValue(Row, Temperature, 80.0 + 5 * (Stack % 7));
        }
        // Wide enough for the headers and for the widest choice.
        Grid->AutosizeColumnWidths(GridGlyph::asHeaderAndCells);
        SetChild(new MarginGlyph(Simple, HVFPoint(8, 4)));
    }

private:
    HVF_StandardGridColumn_StringOneOf Pollutant;
    HVF_StandardGridColumn_FloatInput FlowRate;
    HVF_StandardGridColumn_FloatInput Efficiency;
    HVF_StandardGridColumn_FloatInput Temperature;
};

} // namespace

Glyph* GalleryGrids()
{
    return new FlowRatesGlyph();
}

// Gives a null string for a message of another type, which lets the caller try the next describer.
HVString DescribeGridReport(HVFNotificationMessage& Message)
{
    auto* Change = dynamic_cast<HVFGridChangeNotificationMessage*>(&Message);
    if (Change == nullptr)
        return HVString();
    GridGlyph* Grid = Change->GetGrid();
    HVStringStream Text(100);
    // Row indexes count from 0, so index 0 is told as row 1.
    Text << "Grid changed: " << Grid->GetNumRows() << " rows, focus on row " << Grid->GetFocusRowIndex() + 1;
    return Text;
}
