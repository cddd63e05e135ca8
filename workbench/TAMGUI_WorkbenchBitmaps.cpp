#include "workbench/TAMGUI_WorkbenchBitmaps.h"

#include "language/runtime/TAM_Class.h"

#include "lib/core/HV_Map.h"

HVRBitmap TAMGUI_GetClassBitmap(TAMClassInfo* Class)
{
    // A missing icon is no error: the model may name bitmaps this program does not carry.
    if (Class and Class->Icon.IsNotNull())
    {
        // Each icon is loaded once: the properties pane shows the icons of the objects its slots hold anew at every
        // selection.
        static HVMap<HVString, HVRBitmap> Loaded(31);
        HVRBitmap Icon;
        if (Loaded.Lookup(Class->Icon, Icon))
            return Icon;
        bool Found = false;
        Icon = HVRBitmap::TryLoad(Class->Icon, Found);
        if (Found)
        {
            Loaded.Insert(Class->Icon, Icon);
            return Icon;
        }
    }
    return TAMGUI_GetKeptBitmap("TAMGUI_DefaultBitmap");
}

HVRBitmap TAMGUI_GetKeptBitmap(const HVString& ResourceName)
{
    static HVMap<HVString, HVRBitmap> Kept(31);
    HVRBitmap Bitmap;
    if (not Kept.Lookup(ResourceName, Bitmap))
    {
        Bitmap = HVRBitmap(ResourceName);
        Kept.Insert(ResourceName, Bitmap);
    }
    return Bitmap;
}

HVRBitmap TAMGUI_GetLinkSymbolBitmap()
{
    return TAMGUI_GetKeptBitmap("TAMGUI_LinkSymbolBitmap");
}

HVRBitmap TAMGUI_GetCopyListBitmap()
{
    return TAMGUI_GetKeptBitmap("TAMGUI_CopyListBitmap");
}

HVRBitmap TAMGUI_GetLinkListBitmap()
{
    return TAMGUI_GetKeptBitmap("TAMGUI_LinkListBitmap");
}

HVRBitmap TAMGUI_GetUndefinedBitmap()
{
    return TAMGUI_GetKeptBitmap("TAMGUI_UndefinedBitmap");
}
