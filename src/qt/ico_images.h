// The images of a Windows icon file that are 32-bit bitmaps, read without Qt's image plugins:
// finding and loading the ICO plugin took the start longer than the rest of its window.
#pragma once

#include <QByteArray>
#include <QIcon>

namespace varnholt {

// An icon of every 32-bit bitmap image in `ico`, the bytes of an ICO file; images of another
// kind (the PNG-compressed 256-pixel one, paletted ones) are passed over, as Qt's ICO reader
// passes over them. No image at all for bytes that are not such a file.
QIcon IconOfIcoBitmaps(const QByteArray& ico);

}  // namespace varnholt
