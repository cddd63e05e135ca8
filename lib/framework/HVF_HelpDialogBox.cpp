/*
 * Loads the user's guide, formats it and shows it in a modeless dialog, of which one exists at a
 * time. The guide goes from XML through a stylesheet to formatting text, which is parsed again
 * into the document the browser glyph displays. Showing a dialog hands it to this module, which
 * deletes the previous one first. Closing only queues the deletion, and stage 7 deletes whatever
 * dialog is left. The content manager does the loading when it is constructed, keeps the topics
 * the guide really has, and restores and saves the browser's configuration.
 */
#include "lib/framework/HVF_HelpDialogBox.h"

#include "lib/framework/HVFOxHVF_DocumentBrowserGlyph.h"
#include "lib/framework/HVF_ApplicationMetrics.h"
#include "lib/framework/HVF_ConfigurationFile.h"

#include "lib/documents/HVFO_ErrorDocument.h"
#include "lib/documents/HVRPT_FormattingStylesheet.h"
#include "lib/documents/HVRPT_ReportDTD.h"

#include "lib/xml/HVXML_Reader.h"

#include "lib/gui/HVF_DeferredAction.h"
#include "lib/gui/HVF_KeyTranslation.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_DebugLog.h"
#include "lib/core/HV_Exception.h"
#include "lib/core/HV_StringStream.h"
#include "lib/core/HV_TextStreamFormatter.h"
#include "lib/core/HV_URI.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The one help dialog shown, owned by this module.
HVF_HelpDialogBox* OpenHelpDialog = nullptr;

HVRPT_FormattingStylesheetOptions UsersGuideOptions()
{
    HVRPT_FormattingStylesheetOptions Options;
    Options.SetSeparateTitlePage(true);
    Options.SetTableOfContents(true);
    Options.SetPageHeadersAndFooters(true);
    Options.SetNumberSections(true);
    Options.SetNumberCaptions(true);
    Options.SetChapterHeadingStyle(chsTable);
    Options.SetChapterPageBreak(cpbNextOddPage);
    return Options;
}

// The report DTD with the entities by which the guide names the application.
HVXML_DocumentTypeDefinition UsersGuideDocumentTypeDefinition()
{
    HVFApplicationMetrics* Metrics = HVFApplicationMetrics::GetInstance();
    HVXML_DocumentTypeDefinition DTD = HVRPT_GetReportDocumentTypeDefinition();
    HVStringStream Build(16);
    Build << Metrics->GetBuildNumber();
    DTD.DeclareInternalEntity("app_version", Metrics->GetVersionText());
    DTD.DeclareInternalEntity("app_build", Build);
    DTD.DeclareInternalEntity("app_name", Metrics->GetApplicationName());
    DTD.DeclareInternalEntity("app_short_description", Metrics->GetShortDescription());
    DTD.DeclareInternalEntity("app_long_description", Metrics->GetLongDescription());
    return DTD;
}

} // namespace

HVString HVF_GetUsersGuideTitle()
{
    return HVFApplicationMetrics::GetInstance()->GetApplicationName() + " User's Guide";
}

// Works in two passes, and a failure means something different in each. An error in the guide, in
// the first pass, becomes a document that shows the error. An error in the formatted text, in the
// second, leaves nothing to show, so it is logged and thrown on.
HVFO_Document HVF_LoadUsersGuideDocument(const HVFileName& Guide, const HVString& Title)
{
    HVString FormattedText;
    try
    {
        HVXML_Reader Reader(Guide, HVString());
        // Set before Read, because the parser needs the declarations to resolve references such as
        // &app_name; in the guide.
        Reader.SetDocumentTypeDefinition(UsersGuideDocumentTypeDefinition());
        const HVXML_Tree Tree = Reader.Read();
        FormattedText = HVRPT_CreateFormattingStylesheet(UsersGuideOptions()).Transform(Tree);
    }
    catch (const HVException& Error)
    {
        // The dialog shows what is wrong with the guide instead of failing.
        HVString Source;
        // Reads the guide's plain text, as the error document takes the source along with the
        // error. An exception thrown here is not caught by this try and leaves the function.
        HVReadURIText(HVAbsoluteURI(Guide), Source);
        FormattedText = HVFO_CreateErrorDocumentText(Source, Error, HVString());
    }
    HVXML_Tree Tree;
    try
    {
        HVXML_Reader Reader(FormattedText, HVString());
        Reader.SetDocumentTypeDefinition(HVFO_GetDocumentTypeDefinition());
        Tree = Reader.Read();
    }
    catch (const HVException& Error)
    {
        HVDebugLog << Error.GetTitle() << NewLine << Error.GetMessage() << NewLine;
        throw;
    }
    HVFO_ExternalContext Context;
    // Built from the absolute name, so relative references in the guide resolve from its own
    // folder and not from the current directory.
    Context.SetBaseURI(HVAbsoluteURI(HVFileName(Guide.GetAbsoluteName())));
    HVFO_Document Document;
    Document.SetTitle(Title);
    Document.SetXMLTree(Tree);
    Document.SetExternalContext(Context);
    return Document;
}

// ---- The one help dialog ------------------------------------------------------------------------------------

void HVF_OpenUsersGuide(const HVFileName& Guide)
{
    HVF_ShowHelpDialog(new HVF_HelpDialogBox(Guide, HVString()));
}

void HVF_OpenUsersGuideAtTopics(const HVFileName& Guide, HVReadOnlyIterator<HVF_Help_TopicType> Topics)
{
    HVF_ShowHelpDialog(new HVF_HelpDialogBox(Guide, Topics));
}

// Takes ownership, so Dialog must come from new and must not be the dialog already shown, which is
// deleted first. The pointer is stored before Open, so the dialog has an owner even if Open
// throws.
void HVF_ShowHelpDialog(HVF_HelpDialogBox* Dialog)
{
    HVF_CloseHelpDialog();
    OpenHelpDialog = Dialog;
    Dialog->Open();
}

void HVF_CloseHelpDialog()
{
    // The pointer is cleared before the destructor runs, so code called during destruction finds
    // no help dialog instead of a half-destroyed one. With none open, this deletes null and does
    // nothing.
    delete std::exchange(OpenHelpDialog, nullptr);
}

HVF_HelpDialogBox* HVF_GetHelpDialog()
{
    return OpenHelpDialog;
}

void HVF_HelpDialog_Stage(unsigned Stage)
{
    if (Stage == 7)
        HVF_CloseHelpDialog();
}

// ---- The dialog ---------------------------------------------------------------------------------------------

HVF_HelpDialogBox::HVF_HelpDialogBox(const HVFileName& aGuide, const HVString& anInitialId)
    : HVFDialogBox(dmModeless, HVF_GetUsersGuideTitle()), Guide(aGuide), InitialId(anInitialId)
{
    SetUserConfigurationFolder(HVFGetDialogBoxConfigurationFolder("HelpDialogBox"));
}

HVF_HelpDialogBox::HVF_HelpDialogBox(const HVFileName& aGuide, HVReadOnlyIterator<HVF_Help_TopicType> aTopics)
    : HVF_HelpDialogBox(aGuide, HVString())
{
    // Copied into the member because the content glyph is created later, from Topics.
    for (; aTopics.IsValid(); aTopics.Advance())
        Topics.Append(*aTopics);
    AddHelpTopic("Accessing-Help", 0);
    AddHelpTopic("Users-Guide-Reader", 0);
}

HVF_HelpDialogBox::~HVF_HelpDialogBox()
{
    // Close queues an action that holds this dialog's address; left in the queue, it would outlive
    // the dialog.
    HVFCancelQueuedActions(this);
}

Glyph* HVF_HelpDialogBox::CreateContentGlyph()
{
    return new HVF_HelpDialogBoxManager(this, Guide, InitialId, Topics);
}

HVFOxHVF_DocumentBrowserGlyph* HVF_HelpDialogBox::GetBrowser() const
{
    // Gives null while there is no content glyph or when it is of another type, so callers must
    // check.
    auto* Manager = dynamic_cast<HVF_HelpDialogBoxManager*>(GetContentGlyph());
    return Manager ? Manager->GetBrowser() : nullptr;
}

namespace {

// Deletes the dialog unless another has replaced it meanwhile.
class DeleteHelpDialogAction : public HVFQueuedActionReference
{
public:
    explicit DeleteHelpDialogAction(HVF_HelpDialogBox* aDialog) : Dialog(aDialog) {}
    void Run() override
    {
        // Compares addresses only and does not dereference Dialog, which a replacement may already
        // have deleted.
        if (HVF_GetHelpDialog() == Dialog)
            HVF_CloseHelpDialog();
    }

private:
    HVF_HelpDialogBox* Dialog;
};

} // namespace

void HVF_HelpDialogBox::Close()
{
    // Read before the base class closes the dialog, as it would be false afterwards. A second
    // Close therefore queues no second deletion. The delay matters because the manager calls Close
    // from its own key handler, and the manager is part of the dialog being deleted.
    const bool WasOpen = IsOpen();
    HVFDialogBox::Close();
    // Deleted later, once the message that closed it has been handled.
    if (WasOpen)
        HVFQueueAction(HVFQueuedAction(std::make_unique<DeleteHelpDialogAction>(this)), this);
}

// ---- The content --------------------------------------------------------------------------------------------

HVF_HelpDialogBoxManager::HVF_HelpDialogBoxManager(HVF_HelpDialogBox* aDialog, const HVFileName& Guide,
                                                   const HVString& InitialId,
                                                   const HVList<HVF_Help_TopicType>& Topics)
    : ColumnGlyph(HVFAlignStart), Dialog(aDialog)
{
    const HVFO_Document Document = HVF_LoadUsersGuideDocument(Guide, HVF_GetUsersGuideTitle());
    std::vector<HVF_Help_TopicType> Kept;
    // Topics whose id does not occur in the guide are dropped here, so the browser is offered only
    // places it can go to.
    for (HVReadOnlyIterator<HVF_Help_TopicType> Topic = Topics.GetReadOnlyIterator(); Topic.IsValid();
         Topic.Advance())
        if (Document.GetXMLTree().FindElementById((*Topic).Topic))
            Kept.push_back(*Topic);
    // Highest number first; of equal numbers, the topic made last.
    std::sort(Kept.begin(), Kept.end(),
              [](const HVF_Help_TopicType& A, const HVF_Help_TopicType& B) { return B < A; });
    Browser = new HVFOxHVF_DocumentBrowserGlyph(
        Document, InitialId.IsNull() ? HVString(HVFOxHVF_DocumentBrowserGlyph::FirstSectionId) : InitialId);
    // Handed over in sorted order, so the browser receives the best topic first.
    for (const HVF_Help_TopicType& Topic : Kept)
        Browser->AddRelevantTopic(Topic.Topic);
    Browser->AddCloseButton(Functor0(Dialog, &HVF_HelpDialogBox::Close));
    // A dialog without a configuration folder keeps the browser's defaults, and the destructor
    // then saves nothing.
    if (HVRegistryFolder* Folder = Dialog->GetUserConfigurationFolder())
        Browser->RestoreUserConfiguration(*Folder);
    Append(Browser);
}

// Both Dialog and Browser are used here, so the dialog's configuration folder must still exist
// when its content is destroyed. The body runs before the ColumnGlyph destructor, thus before the
// base class lets go of its children.
HVF_HelpDialogBoxManager::~HVF_HelpDialogBoxManager()
{
    if (HVRegistryFolder* Folder = Dialog->GetUserConfigurationFolder())
        Browser->SaveUserConfiguration(*Folder);
}

// Escape closes the dialog only in the pass where Phase is false and only if nothing has handled
// the key yet, so a glyph that uses Escape itself comes first. Every other key goes to
// ColumnGlyph.
void HVF_HelpDialogBoxManager::HandleDownKeyMessage(HVFDownKeyMessage& Message, bool Phase)
{
    if (not Phase and not Message.IsHandled() and Message.KeyCode == kcEscape)
    {
        Message.SetHandled();
        Dialog->Close();
        return;
    }
    ColumnGlyph::HandleDownKeyMessage(Message, Phase);
}
