/*
 * Writes and reads topic-list text: one function appends an entry, the other cuts a list at its
 * separators and hands the entries to a help message. A weight of 0 is left out when written and
 * assumed when absent, so a list keeps its meaning on the way through.
 */
#include "lib/gui/HVF_HelpTopics.h"

#include "lib/gui/HVF_Message.h"

#include "lib/core/HV_StringSubroutines.h"
#include "lib/core/HV_StringStream.h"

#include <cstring>

namespace {

int LastTopicSerialNumber = 0;

bool StartsNumberField(char Ch)
{
    return (Ch >= '0' and Ch <= '9') or std::strchr("+-.Ee", Ch) != nullptr;
}

// The index of the first "," or ";" at or after Start, or the text's length.
int EndOfField(const HVString& Text, int Start)
{
    int i = Start;
    while (i < Text.GetLength() and Text[i] != ',' and Text[i] != ';')
        ++i;
    return i;
}

} // namespace

HVF_Help_TopicType::HVF_Help_TopicType(const HVString& aTopic, int aNumber)
    : Topic(aTopic), SerialNumber(++LastTopicSerialNumber), Number(aNumber)
{
}

void HVF_Help_AppendTopic(HVString& TopicList, const HVString& Topic, int Number)
{
    HVStringStream Entry;
    if (TopicList.IsNotNull())
        Entry << ';';
    Entry << Topic;
    if (Number != 0)
        Entry << ',' << Number;
    TopicList += Entry;
}

void HVF_Help_CollectTopics(const HVString& TopicList, HVFHelpMessage& Message, bool SecondPass)
{
    if (SecondPass)
        return;
    const int Length = TopicList.GetLength();
    int i = 0;
    while (i < Length)
    {
        const int NameEnd = EndOfField(TopicList, i);
        const HVString Name = TopicList(i, NameEnd - i);
        int Number = 0;
        i = NameEnd;
        // Each round starts on a comma and ends at the next separator or the end of the text. In
        // "Keys,7,x,12" the fields give 7, nothing and 12, so Number ends as 12.
        while (i < Length and TopicList[i] == ',')
        {
            const int FieldStart = i + 1;
            i = EndOfField(TopicList, FieldStart);
            if (FieldStart < i and StartsNumberField(TopicList[FieldStart]))
            {
                bool Error = false;
                const long Value =
                    HVTextToLongWithoutThrowing(TopicList.GetChars() + FieldStart, i - FieldStart, Error, 10);
                // The value for a malformed number ranks the topic below one without a weight,
                // which has 0.
                Number = Error ? -9999 : static_cast<int>(Value);
            }
        }
        if (i < Length and TopicList[i] == ';')
            ++i;
        // The serial number is taken here, so in "A,5;B,5" the later B compares greater.
        Message.AddTopic(HVF_Help_TopicType(Name, Number));
    }
}
