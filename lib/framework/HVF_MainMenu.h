// The main menu: a menu element tree with a fixed skeleton of twenty numbered sections. The framework fills a few
// with the standard commands; other modules add their items and whole menus into a section by its number, so none
// needs to know the others and the order of the menu bar stays fixed:
//
//     "&File" (sections 2-6, print items and "E&xit"), "&Edit" (8-10, clipboard items and "&Delete"), sections 11,
//     12 and 13, "&Options" (15), section 16, "&Help" (18: the help items when help is available; 19).
//
// A submenu whose groups stay empty does not appear, and inside File, Edit and Help every non-empty group is set
// off by a separator. The plug-in creates the menu at stage 1, attaches it to the main window at stage 3 and
// builds its native form at stage 4; from then on an idle action rebuilds the native menu bar within one idle
// cycle of any change to the tree, so modules that edit the menu never ask for it.
#pragma once

#include "lib/framework/HVF_Menu.h"
#include "lib/framework/HVF_Plugins.h"

#include "lib/core/HV_Array.h"

#include <memory>

enum HVF_PLUGIN_AppMainMenuSection
{
    msMenuBar = 0,
    msFileMenu,
    msFileFirst,
    msFileSecond,
    msFileThird,
    msFilePrint,
    msFileExit,
    msEditMenu,
    msEditFirst,
    msEditClipboard,
    msEditDelete,
    msMenuBarFirst,
    msMenuBarSecond,
    msMenuBarThird,
    msMenuBarOptions,
    msOptionsMenu,
    msMenuBarLast,
    msHelpMenu,
    msHelpTopics,
    msHelpAbout,
    msNumMenuSections
};

class HVF_PLUGIN_AppMainMenu : public HVFMainMenu
{
public:
    // Not yet attached to a window.
    HVF_PLUGIN_AppMainMenu();
    ~HVF_PLUGIN_AppMainMenu() override;

    // Every section must be set when it returns.
    void BuildMenu(HVFRootGroupMenuElement* Root) override;
    virtual void CreateFileMenu(HVFRootGroupMenuElement* Root);
    virtual void Cust_FillFileFirst(HVFGroupMenuElement* Section);
    virtual void Cust_FillFileSecond(HVFGroupMenuElement* Section);
    virtual void Cust_FillFileThird(HVFGroupMenuElement* Section);
    virtual void FillFilePrint(HVFGroupMenuElement* Section);
    virtual void AddPageSetupItem(HVFGroupMenuElement* Section);
    virtual void AddPrintPreviewItem(HVFGroupMenuElement* Section);
    virtual void AddPrintItem(HVFGroupMenuElement* Section);
    virtual void FillFileExit(HVFGroupMenuElement* Section);
    virtual void CreateEditMenu(HVFRootGroupMenuElement* Root);
    virtual void Cust_FillEditFirst(HVFGroupMenuElement* Section);
    virtual void FillEditClipboard(HVFGroupMenuElement* Section);
    virtual void FillEditDelete(HVFGroupMenuElement* Section);
    virtual void CreateMenuBarFirst(HVFRootGroupMenuElement* Root);
    virtual void CreateMenuBarSecond(HVFRootGroupMenuElement* Root);
    virtual void CreateMenuBarThird(HVFRootGroupMenuElement* Root);
    virtual void CreateMenuBarOptions(HVFRootGroupMenuElement* Root);
    virtual void CreateOptionsMenu(HVFGroupMenuElement* Section);
    virtual void CreateMenuBarLast(HVFRootGroupMenuElement* Root);
    virtual void CreateHelpMenu(HVFRootGroupMenuElement* Root);
    // The three help items, only when help is available.
    virtual void FillHelpTopics(HVFGroupMenuElement* Section);
    virtual void Cust_FillHelpAbout(HVFGroupMenuElement* Section);

    // The main menu, or null: code that adds to it asks first and skips its additions without one.
    static HVF_PLUGIN_AppMainMenu* GetInstance();
    // The group of a section ("MenuSection < msNumMenuSections", "Sections [MenuSection]").
    HVFGroupMenuElement* GetSection(int MenuSection);
    // Adds the element at a section: position 0 the group's first child, 1 its last child, 2 the sibling just
    // before the group, 3 just after it.
    void InsertElement(std::unique_ptr<HVFMenuElement> NewElement, int MenuSection, int Position);

protected:
    // A new group of the given kind recorded as the section and appended to Parent.
    HVFGroupMenuElement* AddSection(HVFMenuElement* Parent, int MenuSection,
                                    std::unique_ptr<HVFGroupMenuElement> Group);

private:
    friend class HVF_PLUGIN_AppMainMenuPlugin;
    static HVF_PLUGIN_AppMainMenu* HVF_PLUGIN_AppMainMenuInstance;
    HVArray<HVFGroupMenuElement*> Sections;
};

class HVF_PLUGIN_AppMainMenuPlugin : public HVF_PLUGIN_AbstractPlugin
{
public:
    // Stage 1 creates the menu and its tree; 3 attaches it to the main window and starts the idle refresh; 4
    // installs the native menu bar; 12 deletes the menu.
    void PerformStage(int Stage) override;
    virtual HVF_PLUGIN_AppMainMenu* CreateAppMainMenu();
};
