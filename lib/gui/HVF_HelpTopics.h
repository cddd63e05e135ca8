// Help topics: the names under which the user's guide knows a place, each with a weight. Glyphs, dialogs and
// window frames keep their topics as a topic-list text: entries separated by ";", each a topic name optionally
// followed by "," and a decimal number, as in "Intro;Keys,12". A name therefore holds neither "," nor ";".
//
// When the user asks for help, a help message collects the topics of the glyphs it passes; the help dialog then
// opens the user's guide at the best of them: the highest number, and among equal numbers the topic collected
// last.
#pragma once

#include "lib/core/HV_String.h"

class HVFHelpMessage;

struct HVF_Help_TopicType
{
    HVString Topic;
    // Order of creation: every topic made from a name takes the next number of a program-wide counter, from 1.
    int SerialNumber = -9999;
    // The weight from the topic list; 0 when the entry has none.
    int Number = 0;

    // An empty topic with serial number -9999.
    HVF_Help_TopicType() = default;
    HVF_Help_TopicType(const HVString& aTopic, int aNumber);

    // By Number, then by SerialNumber.
    bool operator<(const HVF_Help_TopicType& Other) const
    {
        return Number < Other.Number or (Number == Other.Number and SerialNumber < Other.SerialNumber);
    }
};

// Appends an entry to a topic-list text: ";" first when the text is not empty, then the topic, then "," and the
// number in decimal when the number is not 0.
void HVF_Help_AppendTopic(HVString& TopicList, const HVString& Topic, int Number);

// Adds the topics of a topic-list text to a help message, in text order; nothing in the second pass of the
// message's routing. Of the fields after a name's ",", those that begin with a digit or one of "+", "-", ".",
// "E", "e" are numbers (a field that is not a whole decimal number gives -9999); the last number counts, and
// other fields are skipped.
void HVF_Help_CollectTopics(const HVString& TopicList, HVFHelpMessage& Message, bool SecondPass);
