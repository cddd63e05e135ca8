// The HTML export: a formatted document as one HTML page, with one JPEG file beside it for each distinct image or
// picture. The document is read as for layout but not laid out on pages: its blocks, paragraphs, tables and flow
// objects write their own markup. The document display offers it as "HTML (for web page)" and "HTML (for word
// processor import)".
#pragma once

class HVFO_Document;
class HVFileName;

// Writes the page as FileName and the image files beside it, named from the page's base name, "_Image_", a running
// number and ".jpg". Failures of reading, encoding or writing throw; the page replaces an earlier one of the same
// name only when it is complete.
void HVFO_ExportDocumentToHTML(const HVFO_Document& Document, const HVFileName& FileName);
