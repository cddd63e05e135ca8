// HVFApplicationMetrics: what the framework asks about the application itself - its name, version and build, its
// descriptions, its icon and main bitmap, and the names of its documentation files.
//
// The framework supplies defaults. An application derives its own metrics class, overrides what differs and
// defines one static object of it, which registers itself on construction; every reader goes through GetInstance,
// so the application's values are used wherever they exist.
#pragma once

#include "lib/core/HV_FileName.h"
#include "lib/core/HV_String.h"

#include <memory>

class HVRBitmap;

class HVFApplicationMetrics
{
public:
    // Registers this object as the one metrics object; a second one fails the assertion
    // "ApplicationMetricsInstance == NULL".
    HVFApplicationMetrics();
    HVFApplicationMetrics(const HVFApplicationMetrics&) = delete;
    HVFApplicationMetrics& operator=(const HVFApplicationMetrics&) = delete;
    // Frees the main bitmap and unregisters the object, so that nothing reaches it once it is gone.
    virtual ~HVFApplicationMetrics();

    // The registered object; when there is none yet, the framework's default object (which then stays the one).
    static HVFApplicationMetrics* GetInstance();

    // The directory of the executable, with its trailing separator.
    HVString GetExecutableDirectory() const;

    virtual double GetVersionNumber();
    virtual HVString GetVersionText();
    virtual int GetBuildNumber();
    virtual HVString GetApplicationName();
    virtual HVString GetShortDescription();
    virtual HVString GetLongDescription();
    // An extra line of the about box when not empty.
    virtual HVString GetAdditionalInformation();
    virtual HVString GetFurtherInformation();
    virtual HVString GetMainIconName();
    // The bitmap resource named by GetMainBitmapName, loaded on the first call and kept.
    virtual const HVRBitmap& GetMainBitmap();
    // The file-name patterns below are built from GetApplicationName, so an override of the name changes them.
    virtual HVString GetReadMeFileName();
    virtual HVString GetVersionHistoryFileName();
    // Relative to the executable's directory.
    virtual HVString GetUsersGuideFileName();
    virtual HVString GetMainBitmapName();

private:
    std::unique_ptr<HVRBitmap> MainBitmap;
    HVFileName ExecutableFileName;
};
