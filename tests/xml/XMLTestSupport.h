// Helpers of the XML tests: content models from particle text, short labels of nodes and sequences, and a
// sample tree.
#pragma once

#include "lib/xml/HVXML_ElementContentModel.h"
#include "lib/xml/HVXML_Node.h"
#include "lib/xml/HVXML_XMLTree.h"
#include "tests/support/TestSupport.h"

#include <cctype>
#include <string>
#include <vector>

// Drives the builder as the reader of markup declarations does, from a particle such as "(a, (b | c)*)".
class ContentModelBuilder
{
public:
    explicit ContentModelBuilder(const std::string& aText) : Text(aText) {}

    HVXML_ElementContentModel Build()
    {
        ReadParticle();
        Model.Finish();
        return Model;
    }

private:
    void SkipBlanks()
    {
        while (Position < Text.size() && Text[Position] == ' ')
            ++Position;
    }

    void ReadParticle()
    {
        SkipBlanks();
        if (Text[Position] == '(')
        {
            ++Position;
            long Count = 0;
            char Separator = 0;
            for (;;)
            {
                ReadParticle();
                ++Count;
                SkipBlanks();
                const char Ch = Text[Position++];
                if (Ch == ')')
                    break;
                Separator = Ch;
            }
            if (Count > 1)
                Separator == ',' ? Model.MakeSequence(Count) : Model.MakeChoice(Count);
        }
        else
        {
            const size_t Start = Position;
            while (Position < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[Position])) || Text[Position] == '_'))
                ++Position;
            Model.AddElementName(Text.substr(Start, Position - Start).c_str());
        }
        SkipBlanks();
        if (Position < Text.size())
        {
            switch (Text[Position])
            {
            case '?': Model.MakeOptional(); ++Position; break;
            case '*': Model.MakeZeroOrMore(); ++Position; break;
            case '+': Model.MakeOneOrMore(); ++Position; break;
            default: break;
            }
        }
    }

    std::string Text;
    size_t Position = 0;
    HVXML_ElementContentModel Model;
};

inline HVXML_ElementContentModel BuildContentModel(const std::string& Particle)
{
    return ContentModelBuilder(Particle).Build();
}

// Runs the children through the model and tests the end: true when the whole sequence is accepted.
inline bool ModelAccepts(const HVXML_ElementContentModel& Model, const std::vector<std::string>& Children)
{
    long State = Model.GetInitialState();
    for (const std::string& Child : Children)
        if (!Model.AdvanceState(Child.c_str(), State))
            return false;
    return Model.IsEndAllowed(State);
}

// A short label: the element name, "/" for the root, "@name" for attributes, "xmlns:prefix" for namespace
// declarations, "'text'" for text, "!text" for comments and "?target" for processing instructions.
inline std::string Label(const HVXML_Node* Node)
{
    const std::string Name = Node->GetName().GetChars();
    switch (Node->GetKind())
    {
    case nkRoot: return "/";
    case nkAttribute: return "@" + Name;
    case nkNamespace: return "xmlns:" + Name;
    case nkText: return "'" + std::string(Node->GetValue().GetChars()) + "'";
    case nkComment: return "!" + std::string(Node->GetValue().GetChars());
    case nkProcessingInstruction: return "?" + Name;
    default: return Name;
    }
}

// The labels of a sequence, separated by blanks.
inline std::string Labels(const HVXML_NodeSequence& Sequence)
{
    std::string Result;
    for (long i = 0; i < Sequence.GetNumNodes(); ++i)
        Result += (i ? " " : "") + Label(Sequence[i]);
    return Result;
}

// The first node of the tree labelled so, or null.
inline const HVXML_Node* FindNode(const HVXML_Tree& Tree, const std::string& NodeLabel)
{
    const HVXML_NodeSequence All = Tree.GetRootNode()->Select(HVXML_AllAxes, -1, "*");
    for (long i = 0; i < All.GetNumNodes(); ++i)
        if (Label(All[i]) == NodeLabel)
            return All[i];
    return nullptr;
}

// In document order:
//   / !c0 doc @id xmlns:p a a1 a2 b b1 b11 b2 b21 b211 'b2text' b3 b31 c c1 ?pi
inline HVXML_Tree MakeSampleTree()
{
    HVXML_Tree Tree;
    const HVXML_Node* Root = Tree.GetRootNode();
    Tree.AddComment(Root, "c0");
    HVXML_Node* Doc = Tree.AddElement(Root, "doc", "d");
    Tree.AddAttribute(Doc, "id", "d");
    Tree.AddNamespace(Doc, "p", "urn:a");
    HVXML_Node* A = Tree.AddElement(Doc, "a", "");
    Tree.AddElement(A, "a1", "");
    Tree.AddElement(A, "a2", "");
    HVXML_Node* B = Tree.AddElement(Doc, "b", "");
    Tree.AddElement(Tree.AddElement(B, "b1", ""), "b11", "");
    HVXML_Node* B2 = Tree.AddElement(B, "b2", "");
    Tree.AddElement(Tree.AddElement(B2, "b21", ""), "b211", "");
    Tree.AddText(B2, "b2text");
    Tree.AddElement(Tree.AddElement(B, "b3", ""), "b31", "");
    Tree.AddElement(Tree.AddElement(Doc, "c", ""), "c1", "");
    Tree.AddProcessingInstruction(Root, "pi", "data");
    return Tree;
}
