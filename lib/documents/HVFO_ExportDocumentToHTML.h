// The HTML export: a formatted document as one HTML page, with one JPEG file beside it for each distinct image or
// picture. The document is read as for layout but not laid out on pages: its blocks, paragraphs, tables and flow
// objects write their own markup. The document display offers it as "HTML (for web page)" and "HTML (for word
// processor import)".
#pragma once

#include "lib/core/HV_TextOutputFile.h"

class HVFO_Document;
class HVFileName;

// Writes the page as FileName and the image files beside it, named from the page's base name, "_Image_", a running
// number and ".jpg". Failures of reading, encoding or writing throw; the page and its pictures replace an earlier
// export of the same name together, only when all are complete, and the pictures of the earlier export that the
// new one has no picture for go with it. CheckFile is asked about the page, each picture and each earlier picture
// removed before that file is written or removed, and throws to refuse the export (a tool refuses one of its
// inputs); an export refused so leaves every file as it was.
void HVFO_ExportDocumentToHTML(const HVFO_Document& Document, const HVFileName& FileName,
                               const HVFileSetCheck& CheckFile = HVFileSetCheck());
