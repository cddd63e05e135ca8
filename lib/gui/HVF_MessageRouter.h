// Routers carry a message from the glyph at which it was dispatched (the start glyph) through part of the tree,
// offering it to each glyph they visit: the message calls the glyph's matching handler. Every router works in two
// passes, the first (phase false) in one direction and the second (phase true) back the other way, so that an
// ancestor can act before its descendants, or only when no descendant took the message. Routing stops at the first
// glyph after which the message is handled, and that glyph is recorded as the message's handling glyph.
//
// The global routers live from static initialization to the end of the program. Routers keep no state between
// calls, except the target point of a target-point router, which it reads once when a routing starts.
#pragma once

#include "lib/gui/HVF_Geometry.h"

class Glyph;
class HVFMessage;

class HVFMessageRouter
{
public:
    virtual ~HVFMessageRouter();
    // Runs both passes. Exceptions of handlers pass through.
    virtual void Route(HVFMessage& Message, Glyph* StartGlyph);
};

// Notifications, from a glyph to its ancestors: the first pass goes from the start glyph's parent up to the root,
// the second from the root back down to the parent. The start glyph itself is not offered.
class HVFStandardMessageRouter : public HVFMessageRouter
{
public:
    void Route(HVFMessage& Message, Glyph* StartGlyph) override;
};

// Input to the glyph with the focus: the first pass goes from the start glyph down its chain of focus children,
// the second from the end of that chain back up to the start glyph.
class HVFFocusPathMessageRouter : public HVFMessageRouter
{
public:
    // A glyph class that also derives from this marker has the second pass offer a message that is still
    // unhandled to its children off the focus path too: each in sibling order, as the start of a routing of its
    // own, until one handles it.
    class TryAlternativePaths
    {
    public:
        virtual ~TryAlternativePaths();
    };

    void Route(HVFMessage& Message, Glyph* StartGlyph) override;
};

// To the glyphs under a point (window client coordinates): the first pass goes from the start glyph down through
// the first child whose box contains the point, and so on; the second comes back up to the start glyph.
class HVFTargetPointMessageRouter : public HVFMessageRouter
{
public:
    HVFTargetPointMessageRouter() = default;
    explicit HVFTargetPointMessageRouter(const HVFPoint& Target) : TargetX(Target.X), TargetY(Target.Y) {}

    void SetTargetPoint(const HVFPoint& Target)
    {
        TargetX = Target.X;
        TargetY = Target.Y;
    }
    HVFPoint GetTargetPoint() const { return HVFPoint(TargetX, TargetY); }

    void Route(HVFMessage& Message, Glyph* StartGlyph) override;

private:
    int TargetX = 0;
    int TargetY = 0;
};

// Mouse and mouse-help messages: routes as the target-point router, to the point of a mouse message, or else to
// the cursor's position in the client area of the start glyph's window.
class HVFMouseMessageRouter : public HVFTargetPointMessageRouter
{
public:
    void Route(HVFMessage& Message, Glyph* StartGlyph) override;
};

// Queries to a whole subtree: the first pass visits the start glyph's descendants in pre-order (parents before
// children, siblings in order), the second offers them again in the reverse order. The start glyph itself is not
// offered.
class HVFDepthFirstSearchMessageRouter : public HVFMessageRouter
{
public:
    void Route(HVFMessage& Message, Glyph* StartGlyph) override;
};

// The global routers that messages use by default.
HVFStandardMessageRouter& HVFGetStandardMessageRouter();
HVFFocusPathMessageRouter& HVFGetFocusPathMessageRouter();
HVFMouseMessageRouter& HVFGetMouseMessageRouter();
HVFDepthFirstSearchMessageRouter& HVFGetDepthFirstSearchMessageRouter();
