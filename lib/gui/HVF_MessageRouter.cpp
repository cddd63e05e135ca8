/*
 * Walks a message through the glyph tree along one of several paths and ends the walk at the first
 * glyph that leaves it handled. The routers do this through Offer, which also records the handling
 * glyph. The standard and depth-first routers keep the visited glyphs on a stack and pop it for
 * the second pass, while the focus and target-point routers climb back by GetParent from the last
 * glyph reached.
 */
#include "lib/gui/HVF_MessageRouter.h"

#include "lib/gui/HVF_Glyph.h"
#include "lib/gui/HVF_Message.h"

#include "lib/core/HVLOW_WINUSER.h"
#include "lib/core/HV_Debug.h"
#include "lib/core/HV_Stack.h"

namespace {

using GlyphStack = HVStack<Glyph*, 100>;

// Offers the message to G; true when it came back handled, which ends the whole routing.
bool Offer(HVFMessage& Message, Glyph* G, bool Phase)
{
    Message.DispatchToGlyph(*G, Phase);
    if (not Message.IsHandled())
        return false;
    Message.SetHandlingGlyph(G);
    return true;
}

// The first pass of the depth-first router over G's subtree; true when the message was handled.
bool OfferSubtreeInPreOrder(HVFMessage& Message, Glyph* G, GlyphStack& Visited)
{
    if (Offer(Message, G, false))
        return true;
    // Pushed before the children, so that the pops of the second pass give each child before its
    // parent.
    Visited.Push(G);
    for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (OfferSubtreeInPreOrder(Message, Child, Visited))
            return true;
    return false;
}

} // namespace

HVFMessageRouter::~HVFMessageRouter() = default;

void HVFMessageRouter::Route(HVFMessage& /*Message*/, Glyph* /*StartGlyph*/)
{
}

void HVFStandardMessageRouter::Route(HVFMessage& Message, Glyph* StartGlyph)
{
    GlyphStack Visited;
    // With a parent P under the root R, the order is P, R and then R, P. A start glyph without a
    // parent leaves the message offered to nobody.
    for (Glyph* G = StartGlyph->GetParent(); G; G = G->GetParent())
    {
        if (Offer(Message, G, false))
            return;
        Visited.Push(G);
    }
    while (not Visited.IsEmpty())
        if (Offer(Message, Visited.Pop(), true))
            return;
}

HVFFocusPathMessageRouter::TryAlternativePaths::~TryAlternativePaths() = default;

void HVFFocusPathMessageRouter::Route(HVFMessage& Message, Glyph* StartGlyph)
{
    Glyph* Last = StartGlyph;
    for (Glyph* G = StartGlyph; G; G = G->GetFocusChild())
    {
        if (Offer(Message, G, false))
            return;
        Last = G;
    }
    for (Glyph* G = Last;;)
    {
        if (Offer(Message, G, true))
            return;
        // Suppose S has the focus child A, and A is marked and has the children B (on the focus
        // path) and C. The offers are then S, A, B, back through B and A, then C in both phases,
        // and S last.
        if (dynamic_cast<TryAlternativePaths*>(G))
        {
            for (Glyph* Child = G->GetFirstChild(); Child; Child = Child->GetNextSibling())
            {
                if (Child == G->GetFocusChild())
                    continue;
                Route(Message, Child);
                if (Message.IsHandled())
                    return;
            }
        }
        // Tested after the alternatives, so that a marked start glyph has its other children tried
        // too. Stopping here keeps the climb from reaching glyphs above the start.
        if (G == StartGlyph)
            return;
        G = G->GetParent();
        HVAssert(G);
        if (G == nullptr)
            return;
    }
}

void HVFTargetPointMessageRouter::Route(HVFMessage& Message, Glyph* StartGlyph)
{
    // Read once: a routing inside a handler may set the same router to another point.
    const int X = TargetX;
    const int Y = TargetY;
    Glyph* Last = StartGlyph;
    // The same point is used at each level without conversion, as all glyphs are asked in window
    // coordinates.
    for (Glyph* G = StartGlyph; G; G = G->FindChildAtPoint(X, Y))
    {
        if (Offer(Message, G, false))
            return;
        Last = G;
    }
    for (Glyph* G = Last;;)
    {
        if (Offer(Message, G, true))
            return;
        if (G == StartGlyph)
            return;
        G = G->GetParent();
        HVAssert(G);
        if (G == nullptr)
            return;
    }
}

void HVFMouseMessageRouter::Route(HVFMessage& Message, Glyph* StartGlyph)
{
    if (const HVFMouseMessage* Mouse = dynamic_cast<const HVFMouseMessage*>(&Message))
        SetTargetPoint(HVFPoint(Mouse->X, Mouse->Y));
    else
    {
        POINT Cursor;
        HVLOW_WINUSER::GetCursorPos(&Cursor);
        // GetCursorPos reports screen coordinates, so they are converted before the children are
        // searched.
        SetTargetPoint(StartGlyph->ScreenToWindowCoords(HVFPoint(Cursor.x, Cursor.y)));
    }
    HVFTargetPointMessageRouter::Route(Message, StartGlyph);
}

void HVFDepthFirstSearchMessageRouter::Route(HVFMessage& Message, Glyph* StartGlyph)
{
    // Children A (with its own children A1 and A2) and B are visited as A, A1, A2, B and then
    // popped as B, A2, A1, A.
    GlyphStack Visited;
    for (Glyph* Child = StartGlyph->GetFirstChild(); Child; Child = Child->GetNextSibling())
        if (OfferSubtreeInPreOrder(Message, Child, Visited))
            return;
    while (not Visited.IsEmpty())
        if (Offer(Message, Visited.Pop(), true))
            return;
}

HVFStandardMessageRouter& HVFGetStandardMessageRouter()
{
    // Built on the first call, so a static initialiser in another file can already use it. The
    // getters below work the same way.
    static HVFStandardMessageRouter Router;
    return Router;
}

HVFFocusPathMessageRouter& HVFGetFocusPathMessageRouter()
{
    static HVFFocusPathMessageRouter Router;
    return Router;
}

HVFMouseMessageRouter& HVFGetMouseMessageRouter()
{
    static HVFMouseMessageRouter Router;
    return Router;
}

HVFDepthFirstSearchMessageRouter& HVFGetDepthFirstSearchMessageRouter()
{
    static HVFDepthFirstSearchMessageRouter Router;
    return Router;
}
