/*
 * Builds a modal about dialog from the application metrics and hooks it into the application. The
 * dialog's content grows top-down through virtual steps: each container is created, filled and
 * then appended to its parent, so an override can swap one step and leave the others alone. The
 * plug-in does its work in one start-up stage, adding a menu item and then hooking a handler into
 * the application's message hook glyph. That handler enables the item on an update message and, on
 * the command, creates the box, runs it and destroys it.
 */
#include "lib/framework/HVF_PLUGIN_AboutDialogBox.h"

#include "lib/framework/HVF_Application.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_MainMenu.h"
#include "lib/framework/HVF_MenuElements.h"

#include "lib/gui/HVF_BitmapGlyph.h"
#include "lib/gui/HVF_BoxLayout.h"
#include "lib/gui/HVF_Glue.h"
#include "lib/gui/HVF_LabelGlyph.h"
#include "lib/gui/HVF_MessageHookGlyph.h"
#include "lib/gui/HVF_Metrics.h"
#include "lib/gui/HVF_SimpleBreakingTextDisplayGlyph.h"

#include "lib/gdi/HVR_ConcreteFont.h"
#include "lib/gdi/HVR_TransparentBitmap.h"

#include "lib/core/HV_CancelCurrentOperationException.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_StringStream.h"

#include <memory>

namespace {

HVFApplicationMetrics& Metrics()
{
    // The metrics instance must exist before any text or bitmap of the box is asked for, since the
    // pointer is dereferenced without a test.
    return *HVFApplicationMetrics::GetInstance();
}

// A centred, word-wrapped text in bold Times New Roman of the size given, for the screen.
Glyph* CentredHeading(const HVString& Text, int Points)
{
    auto* Display = new SimpleBreakingTextDisplayGlyph(Text);
    Display->SetTextAlignment(1);
    Display->SetStretchable(false);
    Display->SetFont(HVRConcreteFont(HVFGetScreenDC().GetHDC(), 0, Points, HVRConcreteFont::StyleBold, 0));
    return Display;
}

int SpacingX(HVFSizeMetric Metric)
{
    // The cast drops any fraction, so a metric of 10.7 would give a gap of 10.
    return static_cast<int>(HVFGetSizeMetric(Metric).X);
}

int SpacingY(HVFSizeMetric Metric)
{
    return static_cast<int>(HVFGetSizeMetric(Metric).Y);
}

} // namespace

// ---- The box ------------------------------------------------------------------------------------------------------

HVF_PLUGIN_AboutDialogBox::HVF_PLUGIN_AboutDialogBox() : HVFStandardDialogBox(dmModal, HVString(), bpBelowRight, false)
{
    // The base class gets an empty title here; the real one is set in Cust_PrepareToOpen, when the
    // metrics are read.
    AddHelpTopic("About-Box", 0);
}

void HVF_PLUGIN_AboutDialogBox::Cust_PrepareToOpen()
{
    SetTitle("About " + Metrics().GetApplicationName());
}

void HVF_PLUGIN_AboutDialogBox::Cust_CreateClientGlyphs(ColumnGlyph* Client)
{
    Client->Append(new VerticalGlueGlyph(SpacingY(smSpacing8)));
    AddMainRow(Client);
    Client->Append(new VerticalGlueGlyph(SpacingY(smSpacing16)));
}

void HVF_PLUGIN_AboutDialogBox::Cust_CreateButtons()
{
    AddOKButton(nullptr, true);
}

void HVF_PLUGIN_AboutDialogBox::AddMainRow(ColumnGlyph* Column)
{
    RowGlyph* Row = CreateMainRow();
    FillMainRow(Row);
    Column->Append(Row);
}

RowGlyph* HVF_PLUGIN_AboutDialogBox::CreateMainRow()
{
    return new RowGlyph(HVFAlignStart);
}

void HVF_PLUGIN_AboutDialogBox::FillMainRow(RowGlyph* Row)
{
    const int Spacing16 = SpacingX(smSpacing16);
    Row->Append(new HorizontalGlueGlyph(Spacing16));
    AddImageColumn(Row);
    // Multiplying before dividing keeps the half: a spacing of 16 gives 48 / 2 = 24 and 15 gives
    // 45 / 2 = 22, whereas 3 / 2 taken first would be 1 and leave the gap at a single spacing.
    Row->Append(new HorizontalGlueGlyph(Spacing16 * 3 / 2));
    AddTextColumn(Row);
    Row->Append(new HorizontalGlueGlyph(SpacingX(smSpacing12)));
}

void HVF_PLUGIN_AboutDialogBox::AddImageColumn(RowGlyph* Row)
{
    ColumnGlyph* Column = CreateImageColumn();
    FillImageColumn(Column);
    Row->Append(Column);
}

ColumnGlyph* HVF_PLUGIN_AboutDialogBox::CreateImageColumn()
{
    return new ColumnGlyph(HVFAlignCenter);
}

void HVF_PLUGIN_AboutDialogBox::FillImageColumn(ColumnGlyph* Column)
{
    AddImage(Column);
    AddTitle(Column);
}

void HVF_PLUGIN_AboutDialogBox::AddImage(ColumnGlyph* Column)
{
    Column->Append(CreateImageGlyph());
}

Glyph* HVF_PLUGIN_AboutDialogBox::CreateImageGlyph()
{
    // Pixels of pure magenta in the main bitmap count as background, so the picture itself must
    // not use that colour.
    return new BitmapGlyph(HVRTransparentBitmap(Metrics().GetMainBitmap(), HVRColor::Magenta), false);
}

void HVF_PLUGIN_AboutDialogBox::AddTitle(ColumnGlyph* Column)
{
    Column->Append(CreateTitleGlyph());
}

Glyph* HVF_PLUGIN_AboutDialogBox::CreateTitleGlyph()
{
    return CentredHeading(GetTitleText(), 16);
}

HVString HVF_PLUGIN_AboutDialogBox::GetTitleText()
{
    return Metrics().GetApplicationName() + " " + Metrics().GetVersionText();
}

void HVF_PLUGIN_AboutDialogBox::AddTextColumn(RowGlyph* Row)
{
    ColumnGlyph* Column = CreateTextColumn();
    FillTextColumn(Column);
    Row->Append(Column);
}

ColumnGlyph* HVF_PLUGIN_AboutDialogBox::CreateTextColumn()
{
    return new ColumnGlyph(HVFAlignStart);
}

void HVF_PLUGIN_AboutDialogBox::FillTextColumn(ColumnGlyph* Column)
{
    AddDescription(Column);
    AddInformationLines(Column);
}

void HVF_PLUGIN_AboutDialogBox::AddDescription(ColumnGlyph* Column)
{
    // The text column aligns its children at the start, so the description gets a column of its
    // own that centres it, while the information lines below stay at the start.
    auto* Centring = new ColumnGlyph(HVFAlignCenter);
    Centring->Append(CreateDescriptionGlyph());
    Column->Append(Centring);
}

Glyph* HVF_PLUGIN_AboutDialogBox::CreateDescriptionGlyph()
{
    return CentredHeading(GetDescriptionText(), 12);
}

HVString HVF_PLUGIN_AboutDialogBox::GetDescriptionText()
{
    return Metrics().GetShortDescription();
}

void HVF_PLUGIN_AboutDialogBox::AddInformationLines(ColumnGlyph* Column)
{
    // An empty label serves as a blank line, here and again after the version line.
    AddTextLine(Column, HVString());
    HVStringStream Version(64);
    // With a version text of 2.1 and a build number of 407 the line reads "Version 2.1, Build
    // 407".
    Version << "Version " << Metrics().GetVersionText() << ", Build " << Metrics().GetBuildNumber();
    AddTextLine(Column, Version);
    AddTextLine(Column, HVString());
    const HVString Additional = Metrics().GetAdditionalInformation();
    // A null text adds no label, but the blank line before it has already been added and stays as
    // the end of the column.
    if (Additional.IsNotNull())
        AddTextLine(Column, Additional);
}

void HVF_PLUGIN_AboutDialogBox::AddTextLine(ColumnGlyph* Column, const HVString& Text)
{
    Column->Append(new StoredLabelGlyph(Text));
}

// ---- The plug-in --------------------------------------------------------------------------------------------------

HVF_PLUGIN_AboutDialogBoxPlugin::~HVF_PLUGIN_AboutDialogBoxPlugin() = default;

void HVF_PLUGIN_AboutDialogBoxPlugin::PerformStage(int Stage)
{
    // Every other stage passes without effect, so neither the item nor the hook is added twice as
    // long as stage 3 runs once.
    if (Stage != 3)
        return;
    AddMenuItem();
    InstallCommandHook();
}

void HVF_PLUGIN_AboutDialogBoxPlugin::AddMenuItem()
{
    // Without a main menu the item is skipped, yet PerformStage goes on to install the hook, so
    // the command still works when sent from elsewhere.
    if (HVF_PLUGIN_AppMainMenu* Menu = HVF_PLUGIN_AppMainMenu::GetInstance())
        Menu->InsertElement(HVFMakeCommandMenuItem<HVFAboutCommandMessage, HVFAboutCommandUpdateMessage>("&About..."),
                            msHelpAbout, 1);
}

void HVF_PLUGIN_AboutDialogBoxPlugin::InstallCommandHook()
{
    HVFApplication* Application = HVFGetApplication();
    // A missing application and a missing hook glyph both end up as null here, so the one
    // assertion and the one test below cover both cases.
    MessageHookGlyph* MHG = Application ? Application->GetMessageHookGlyph() : nullptr;
    HVAssertText(MHG, "MHG");
    // Both message kinds are requested because HandleCommand answers both: the command opens the
    // box and the update enables the menu item. The callback is bound to this object, so the
    // plug-in must live as long as the hook can be called.
    if (MHG)
        MHG->InstallHook(MessageHookGlyph::HookCallback(this, &HVF_PLUGIN_AboutDialogBoxPlugin::HandleCommand),
                         MessageHookGlyph::hmCommand | MessageHookGlyph::hmUpdate);
}

HVF_PLUGIN_AboutDialogBox* HVF_PLUGIN_AboutDialogBoxPlugin::CreateAboutBox()
{
    return new HVF_PLUGIN_AboutDialogBox();
}

void HVF_PLUGIN_AboutDialogBoxPlugin::HandleCommand(HVFMessage& Message, bool Phase)
{
    // Messages arriving with Phase set, or already handled by someone else, are left untouched, so
    // another handler can take over the about command by marking it handled first.
    if (Phase or Message.IsHandled())
        return;
    if (dynamic_cast<HVFAboutCommandMessage*>(&Message))
    {
        // Marked before the box opens, so the message counts as handled even if Open leaves by an
        // exception.
        Message.SetHandled();
        // The pointer owns the box and destroys it on a normal return, on a cancel and on any
        // other exception, which passes on to the caller.
        std::unique_ptr<HVF_PLUGIN_AboutDialogBox> Box(CreateAboutBox());
        try
        {
            Box->Open();
        }
        catch (const HVCancelCurrentOperationException&)
        {
            // Closing the box by Escape or its close button is no failure.
        }
    }
    else if (auto* Update = dynamic_cast<HVFAboutCommandUpdateMessage*>(&Message))
    {
        // The about command has no condition to check, so the item is enabled at every update.
        Update->Enabled = true;
        Message.SetHandled();
    }
}
