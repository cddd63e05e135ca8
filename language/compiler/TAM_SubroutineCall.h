// The one code generator of every call: of a routine, a class member or a built-in routine, whether written as a
// bare name used as a value, as a call with arguments, as a procedure-call statement, or after a period on an
// object. It checks that the name may be called the way it is used, compiles the arguments against the formal
// parameter types and pushes the call node that fits where the routine is declared; inline routines push their
// own code instead.
#pragma once

#include "language/runtime/TAM_Type.h"

class ASTNode;
class HVString;
class IdentifierInfo;
class TAMCompileContext;

// Node is the calling node: its position places the errors, its type becomes the result type (Void for a
// procedure), and for a call with arguments its child 1 holds the argument list. IsFunctionCall is 1 when the
// value is used, 0 for a procedure-call statement. MemberType is the type of the object a member is called on,
// whose value must then be the top node of EXENodeStack; Void for other calls. On return one node more stands on
// EXENodeStack. Errors 40, 41, 49, 48 and 47 (the last at the argument).
void GenerateSubroutineCall(ASTNode& Node, TAMCompileContext& Context, int IsFunctionCall, const TAMType& MemberType,
                            const HVString& Name, IdentifierInfo* IdInfo);

// Pushes the value of the current instance, "self", as the object of a member named by its plain name inside a
// member body; the name is looked up at (Line, Column).
void GenerateLoadOfSelf(TAMCompileContext& Context, int Line, int Column);
