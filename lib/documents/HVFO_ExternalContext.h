// What a formatted document refers to outside itself: the base against which relative image sources are resolved
// and the named pictures that its picture elements may show.
#pragma once

#include "lib/core/HV_CountedPtr.h"
#include "lib/core/HV_Map.h"
#include "lib/core/HV_String.h"
#include "lib/core/HV_URI.h"
#include "lib/graphics/HVPIC_Picture.h"

class HVFO_ExternalContext
{
public:
    using PictureMapType = HVMap<HVString, HV_CountedPtr<const HVPICPicture>>;

    // No pictures; the current directory as the base.
    HVFO_ExternalContext() : PictureMap(53) {}
    // Copies share the pictures.
    HVFO_ExternalContext(const HVFO_ExternalContext& Other) = default;
    HVFO_ExternalContext& operator=(const HVFO_ExternalContext& Other) = default;

    void SetBaseURI(const HVAbsoluteURI& URI) { BaseURI = URI; }
    const HVAbsoluteURI& GetBaseURI() const { return BaseURI; }

    // The picture registered under Name, or a null pointer: an unknown name is for the caller to handle.
    HV_CountedPtr<const HVPICPicture> GetPicture(const HVString& Name) const;
    // Whoever builds the context registers its pictures here.
    PictureMapType& GetPictureMap() { return PictureMap; }

private:
    PictureMapType PictureMap;
    HVAbsoluteURI BaseURI;
};
