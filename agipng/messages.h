#pragma once

// Every text that agipng writes, byte for byte. Texts with "%s" are printf formats, filled
// with the names given beside them.

namespace agipng {

// Standard output for --help (then the manual page line), standard error when no FILE or an
// unknown option is given.
inline constexpr const char kUsage[] =
    "Usage: agipng [--priority] [--native | --scale N] [--animate] [--delay MS] [--cels]\n"
    "              [--charset CP] [-o DIR] [--picture | --view] FILE...\n"
    "       agipng import [--charset CP] [--redraw] [-o FILE] FOLDER... IMAGE...\n"
    "Draws AGI pictures (PIC.n) and views (VIEW.n) as PNG images, named after each FILE;\n"
    "writes views back from their cels' images and pictures from their images.\n"
    "\n"
    "  --priority   also draw each picture's priority screen (PIC.n.priority.png)\n"
    "  --native     one image pixel per AGI pixel (a picture is 160x168)\n"
    "  --scale N    multiply the default 2x1 image pixels per AGI pixel by N (1 to 8)\n"
    "  --animate    also an animated PNG of each loop of a view (VIEW.n.loop-L.png)\n"
    "  --delay MS   milliseconds each frame of an animation is shown (0 to 65535, default 100)\n"
    "  --cels       write each view as a folder VIEW.n/ of one PNG a cel and view.txt, to edit\n"
    "               and import, instead of its sheet\n"
    "  --charset CP the code page of view descriptions (default 437)\n"
    "  -o DIR       write the images into DIR (default: the current folder)\n"
    "  --picture    the FILEs after it are pictures, whatever their names\n"
    "  --view       the FILEs after it are views, whatever their names\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "  import       write each FOLDER that --cels made (edited or not) as the view\n"
    "               view/VIEW.n, n from the FOLDER's name, and each IMAGE PIC.n.png (with\n"
    "               PIC.n.priority.png beside it when there is one) as the picture pic/PIC.n,\n"
    "               adding to the picture there; all of them or, on any error, none\n"
    "  --redraw     (import) draw pictures anew instead of adding to the ones there\n"
    "  -o FILE      (import) the view or picture file to write, for one FOLDER or image\n";

// Standard error. %s: the option.
inline constexpr const char kUnknownOption[] = "agipng: unknown option %s\n";
inline constexpr const char kMissingValue[] = "agipng: %s needs a value\n";
// %s: the value given.
inline constexpr const char kBadScale[] =
    "agipng: --scale takes a whole number from 1 to 8, not '%s'\n";
inline constexpr const char kBadDelay[] =
    "agipng: --delay takes a whole number of milliseconds from 0 to 65535, not '%s'\n";
// %s: the value given after --charset.
inline constexpr const char kBadCharset[] =
    "agipng: %s: not a code page of one byte per character that this system knows\n";
// %u: the code page.
inline constexpr const char kNoCodePage[] =
    "agipng: code page %u is not available here; view descriptions are left out\n";

// Standard error. The first %s: the FILE.
inline constexpr const char kUnknownKind[] =
    "%s: the name tells neither PIC.n nor VIEW.n; give --picture or --view before it\n";
// Then: where in the view (kInView or kInLoop or kInCel filled) and what is wrong.
inline constexpr const char kViewNotDrawn[] = "%s: %s%s; no PNG written\n";
inline constexpr const char kInView[] = "";
// %d: the loop (and the cel), counted from 0.
inline constexpr const char kInLoop[] = "loop %d: ";
inline constexpr const char kInCel[] = "loop %d, cel %d: ";
inline constexpr const char kHeaderCutShort[] = "the header is cut short by the end of the file";
inline constexpr const char kAgi256[] = "an AGI256 view (256 colours), which is not drawn";
inline constexpr const char kNoLoops[] = "the view has no loops";
inline constexpr const char kLoopOutside[] = "the loop's header lies past the end of the file";
inline constexpr const char kNoCels[] = "the loop has no cels";
inline constexpr const char kCelOutside[] = "the cel's header lies past the end of the file";
inline constexpr const char kEmptyCel[] = "the cel has a width or height of 0";
inline constexpr const char kRunPastWidth[] = "a row's runs pass the cel's width";
inline constexpr const char kRowsCutShort[] = "the cel's rows are cut short by the end of the file";
inline constexpr const char kTooManyPixels[] = "the cels hold too many pixels to draw";
inline constexpr const char kImageTooLarge[] = "the image would be too large";
// %s: the output file, then the system's text for what went wrong.
inline constexpr const char kWriteFailed[] = "%s: %s\n";

// --cels. %s: the view file; %u: the code page.
inline constexpr const char kDescriptionNeedsCodePage[] =
    "%s: code page %u is not available here, so the description cannot be written; no folder "
    "written\n";

// import, standard error. %s: the file or folder, then what is wrong.
inline constexpr const char kImportError[] = "%s: %s\n";
// %s: view.txt, %zu: its line, %s: what is wrong.
inline constexpr const char kViewTextError[] = "%s:%zu: %s\n";
inline constexpr const char kImportOneFolder[] =
    "agipng: import -o FILE takes one FOLDER or picture image\n";
inline constexpr const char kImportNoFolder[] =
    "agipng: import needs a FOLDER or a picture image (PIC.n.png)\n";
inline constexpr const char kNoViewNumber[] =
    "the folder's name carries no view number (VIEW.n); give -o FILE";
inline constexpr const char kNothingImported[] =
    "agipng: nothing was written; the views and pictures are as they were\n";
inline constexpr const char kPartlyImported[] =
    "agipng: only some of the views and pictures were replaced; run the import again\n";
inline constexpr const char kNoPictureNumber[] = "the picture's number is over 255; give -o FILE";
// %d, %d: the pixel; %s: "visual" or "priority".
inline constexpr const char kPictureNotExact[] =
    "the picture written would not draw pixel (%d, %d) of the %s screen as the image has it";
// %zu: the picture's bytes, then the most a volume record holds.
inline constexpr const char kPictureTooLarge[] =
    "the picture would be %zu bytes, over the %zu that a volume record holds";

}  // namespace agipng
