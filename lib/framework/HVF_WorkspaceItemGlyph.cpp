/*
 * Builds a view's client and frame, passes close requests up to the workspace and composes the
 * frame's options. Initialize must run before anything that touches the frame, since BorderGlyph
 * is null until then. The pane must call SetContainingPane before the item is closed through a
 * message or asked for its full border options, since both look up the workspace through the pane.
 * Closing can delete the item in the middle of its own message handler.
 */
#include "lib/framework/HVF_WorkspaceItemGlyph.h"

#include "lib/framework/HVF_DebugTestGlyph.h"
#include "lib/framework/HVF_WorkspaceGlyph.h"

#include "lib/controls/HVF_WindowBorderGlyph.h"

#include "lib/gui/HVF_StandardMessages.h"

#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Registry.h"
#include "lib/core/HV_StringStream.h"

namespace {

const char* const ItemCountKey = "ItemCount";

// Numbers the items of the run; never counts down, so no number comes twice.
long ItemCounter = 0;

constexpr int DefaultClientNaturalLength = 200;
constexpr int DefaultClientMinimumLength = 100;

} // namespace

WorkspaceItemGlyph::WorkspaceItemGlyph() : ItemFolder(std::make_unique<HVRegistryFolder>())
{
}

// Defined here because the header only declares HVRegistryFolder, and unique_ptr needs the
// complete type to delete it.
WorkspaceItemGlyph::~WorkspaceItemGlyph() = default;

void WorkspaceItemGlyph::Initialize()
{
    NullContainerGlyph::Initialize();
    // Made here and not in the constructor, where a virtual call would not reach the derived
    // view's override.
    ClientGlyph = Cust_CreateClientGlyph();
    // The frame starts with plain options, as the workspace and pane hooks cannot be asked before
    // the item has a pane; UpdateBorderOptions supplies the full set once it has one.
    BorderGlyph = CreateBorderGlyph(ClientGlyph);
    BorderGlyph->AddCaptionHelpTopic("Document-Title-Bar", 0);
    SetChild(BorderGlyph);
    // Counted up before storing, so the first item gets 1. A Cust_GetTitle call made while the
    // client is being created would still read 0.
    ItemFolder->SetInt32(ItemCountKey, ++ItemCounter);
}

void WorkspaceItemGlyph::MakeDescendantVisible(Glyph* aDescendant)
{
    NullContainerGlyph::MakeDescendantVisible(aDescendant);
    // A view that restores its focus while it is built is not in a pane yet.
    if (ContainingPane)
        ContainingPane->ActivateItem(this);
}

void WorkspaceItemGlyph::HandleCommandMessage(HVFCommandMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleCommandMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not dynamic_cast<HVFCloseCommandMessage*>(&Message))
        return;
    // This object may be gone when CloseItem returns, so only Message is touched afterwards. The
    // message counts as handled even when Cust_CanClose refuses and the item stays.
    GetContainingWorkspace()->CloseItem(this);
    Message.SetHandled();
}

void WorkspaceItemGlyph::HandleNotificationMessage(HVFNotificationMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleNotificationMessage(Message, Phase);
    if (Message.IsHandled() or Phase or not dynamic_cast<HVFContainerCloseRequestNotificationMessage*>(&Message))
        return;
    // Marked first: closing may delete this item.
    Message.SetHandled();
    GetContainingWorkspace()->CloseItem(this);
}

void WorkspaceItemGlyph::HandleUpdateMessage(HVFUpdateMessage& Message, bool Phase)
{
    NullContainerGlyph::HandleUpdateMessage(Message, Phase);
    if (Message.IsHandled() or Phase)
        return;
    if (auto* Close = dynamic_cast<HVFCloseCommandUpdateMessage*>(&Message))
    {
        // Enabled without asking Cust_CanClose, which decides only when the command is carried
        // out.
        Close->Enabled = true;
        Message.SetHandled();
    }
}

Glyph* WorkspaceItemGlyph::Cust_CreateClientGlyph()
{
    auto* Client = new TestGlyph();
    Client->SetNaturalX(DefaultClientNaturalLength);
    Client->SetNaturalY(DefaultClientNaturalLength);
    Client->SetMinimumX(DefaultClientMinimumLength);
    Client->SetMinimumY(DefaultClientMinimumLength);
    Client->SetMaximumX(HVFUnboundedLength);
    Client->SetMaximumY(HVFUnboundedLength);
    return Client;
}

WindowBorderGlyph* WorkspaceItemGlyph::CreateBorderGlyph(Glyph* Client)
{
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetShowHelpButton(false);
    return new WindowBorderGlyph(Client, Options);
}

bool WorkspaceItemGlyph::Cust_CanClose()
{
    return true;
}

void WorkspaceItemGlyph::Cust_SetupBorderOptions(HVFWindowBorderGlyphOptionsSet* Options)
{
    // These four settings replace whatever the workspace and pane hooks chose for them, because
    // this hook runs last. A view normally changes them by overriding the functions called here.
    Options->SetCaptionText(Cust_GetTitle());
    Options->SetCaptionBitmap(Cust_GetTitleBitmap());
    Options->SetShowCaptionText(Cust_ShowTitleText());
    Options->SetShowCaptionBitmap(Cust_ShowTitleBitmap());
}

bool WorkspaceItemGlyph::Cust_ShowTitleText()
{
    return true;
}

bool WorkspaceItemGlyph::Cust_ShowTitleBitmap()
{
    return true;
}

HVString WorkspaceItemGlyph::Cust_GetTitle()
{
    HVStringStream Title(32);
    Title << "Workspace Item " << ItemFolder->GetInt32(ItemCountKey, 0);
    return Title;
}

HVRBitmap WorkspaceItemGlyph::Cust_GetTitleBitmap()
{
    return HVRBitmap("HVF_DefaultDocumentViewBitmap");
}

int WorkspaceItemGlyph::Cust_GetPaneKind()
{
    return 0;
}

bool WorkspaceItemGlyph::Cust_ActivateOnClientClick()
{
    return true;
}

WorkspacePaneGlyph* WorkspaceItemGlyph::GetContainingPane() const
{
    HVAssertText(ContainingPane, "ContainingPane");
    return ContainingPane;
}

WorkspaceGlyph* WorkspaceItemGlyph::GetContainingWorkspace() const
{
    return GetContainingPane()->GetContainingWorkspace();
}

void WorkspaceItemGlyph::SetContainingPane(WorkspacePaneGlyph* aPane)
{
    HVAssertText(aPane, "aPane");
    ContainingPane = aPane;
}

HVFWindowBorderGlyphOptionsSet* WorkspaceItemGlyph::CreateBorderOptions()
{
    auto* Options = new HVFWindowBorderGlyphOptionsSet();
    Options->SetShowHelpButton(false);
    GetContainingWorkspace()->Cust_SetupItemBorderOptions(Options);
    GetContainingPane()->Cust_SetupItemBorderOptions(Options);
    Cust_SetupBorderOptions(Options);
    return Options;
}

void WorkspaceItemGlyph::UpdateBorderOptions()
{
    BorderGlyph->SetOptions(CreateBorderOptions(), false);
}

void WorkspaceItemGlyph::UpdateTitle()
{
    // Sends the frame only the new text, without running the three option hooks again as
    // UpdateBorderOptions does.
    BorderGlyph->SetCaptionText(Cust_GetTitle());
}

void WorkspaceItemGlyph::UpdateTitleBitmap()
{
    BorderGlyph->SetCaptionBitmap(Cust_GetTitleBitmap());
}
