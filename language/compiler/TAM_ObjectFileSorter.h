// The object-file sorter: puts the top-level commands of a command stream (an object or state file) in an order
// in which every object is created before a command refers to it by id, since reading creates objects in file
// order and a reference to an object that does not exist yet fails.
//
// Each top-level command is a section. An object id ("<:" hexadecimal fields ":>") standing directly inside the
// section's outer braces names it; ids deeper inside are its references. The sections are written back in three
// groups, each followed by an empty line: named sections without references in their order in the text, then
// the named sections that refer to others, each once everything it refers to is written, then every other
// section (setvar, comment and execute commands, and sections that refer to objects before naming one) in its
// order. A sorted text sorted again comes out the same.
//
// Objects that refer to each other in a cycle cannot be ordered so. The sorter then writes first an empty
// instance command for one of them (its class and id only), which creates the object, and its full command
// later, when what it refers to is written: reading an instance command for an object that exists resets it and
// sets its members, so the file reloads the whole cycle. A reference to an id that no section of the text is
// named by cannot be satisfied by the file itself; such sections are written last in their order, and the sort
// reports it.
//
// Ids are recognised only in the form the reader takes (TAMObjectID::ReadText): any other "<" is ordinary text, so
// braces after it are counted like any other, and an id spelt with short fields or in upper case is the same id
// as in the writer's form. Writers escape the ids of texts (strings, typed texts, source code), so that only
// references to objects read as ids (TAM_BracedText). The sections are copied byte for byte: nothing is
// translated, so the values they hold reload exactly.
#pragma once

#include "lib/core/HV_String.h"

// The results of a sort.
enum TAMSortResult
{
    srOK = 0,
    srNoFileName = 1,
    srCannotRead = 2,
    srSectionNotClosed = 3,
    srCannotWrite = 6,
    // Every section was written, but some refer to ids that no section of the text names.
    srUnresolvedReference = 5
};

// Sorts Text into Sorted; returns srOK, srSectionNotClosed (Sorted is then empty) or srUnresolvedReference, when
// Problem names the first section that waited for a missing id ("Circular ref with " and its id).
TAMSortResult TAMSortCommandStream(const HVString& Text, HVString& Sorted, HVString& Problem);

// Sorts the file in place: it is replaced by a new file only when the sorted text is complete (srCannotWrite when
// that fails), and stays as it was after any other failure. Problem as above.
TAMSortResult SortNAMFile(const HVString& FileName, HVString& Problem);
