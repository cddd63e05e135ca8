// The about box: the application's main bitmap, its name and version, its short description and the version and
// build line, all from the application metrics, in one modal dialog. It is built from small virtual steps, so that
// an application replaces one piece (a text, the picture, the information lines) without rebuilding the rest.
//
// The plug-in adds "&About..." to the Help menu at stage 3 and answers the about command, which any glyph can also
// send through the main window without the menu.
#pragma once

#include "lib/framework/HVF_Plugins.h"
#include "lib/framework/HVF_StandardDialogBox.h"

#include "lib/gui/HVF_StandardMessages.h"

class RowGlyph;

class HVFAboutCommandMessage : public HVFStandardCommandMessage
{
};

class HVFAboutCommandUpdateMessage : public HVFStandardCommandUpdateMessage
{
};

class HVF_PLUGIN_AboutDialogBox : public HVFStandardDialogBox
{
public:
    // Modal, buttons at the right, help topic "About-Box".
    HVF_PLUGIN_AboutDialogBox();

    // The title "About " and the application's name.
    void Cust_PrepareToOpen() override;
    void Cust_CreateClientGlyphs(ColumnGlyph* Client) override;
    // One "&OK", the default.
    void Cust_CreateButtons() override;

    // ---- The pieces, in the order they are built ----

    virtual void AddMainRow(ColumnGlyph* Column);
    virtual RowGlyph* CreateMainRow();
    virtual void FillMainRow(RowGlyph* Row);
    virtual void AddImageColumn(RowGlyph* Row);
    virtual ColumnGlyph* CreateImageColumn();
    virtual void FillImageColumn(ColumnGlyph* Column);
    virtual void AddImage(ColumnGlyph* Column);
    // The main bitmap, magenta see-through.
    virtual Glyph* CreateImageGlyph();
    virtual void AddTitle(ColumnGlyph* Column);
    virtual Glyph* CreateTitleGlyph();
    // The application's name, a blank and the version text.
    virtual HVString GetTitleText();
    virtual void AddTextColumn(RowGlyph* Row);
    virtual ColumnGlyph* CreateTextColumn();
    virtual void FillTextColumn(ColumnGlyph* Column);
    virtual void AddDescription(ColumnGlyph* Column);
    virtual Glyph* CreateDescriptionGlyph();
    // The short description.
    virtual HVString GetDescriptionText();
    // An empty line, the version and build, an empty line, and the additional information when there is some.
    virtual void AddInformationLines(ColumnGlyph* Column);

    // One single-line label.
    static void AddTextLine(ColumnGlyph* Column, const HVString& Text);
};

class HVF_PLUGIN_AboutDialogBoxPlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    ~HVF_PLUGIN_AboutDialogBoxPlugin() override;
    // Stage 3: the menu item, then the command hook.
    void PerformStage(int Stage) override;
    // "&About..." in the Help menu's about section, when there is a main menu.
    virtual void AddMenuItem();
    // On the main window's message hook glyph ("MHG").
    virtual void InstallCommandHook();
    virtual HVF_PLUGIN_AboutDialogBox* CreateAboutBox();

private:
    void HandleCommand(HVFMessage& Message, bool Phase);
};
