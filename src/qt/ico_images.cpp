#include "qt/ico_images.h"

#include <QImage>
#include <QPixmap>
#include <QtEndian>
#include <cstdint>

namespace varnholt {
namespace {

constexpr qsizetype kDirectorySize = 6;
constexpr qsizetype kEntrySize = 16;
constexpr qsizetype kBitmapHeaderSize = 40;  // BITMAPINFOHEADER

template <typename Integer>
Integer At(const QByteArray& bytes, qsizetype offset) {
  return qFromLittleEndian<Integer>(bytes.constData() + offset);
}

// The image of the directory entry at `entry`, or a null image when it is not a 32-bit bitmap
// that lies whole within the file. A bitmap's rows run from the bottom up, each pixel as B, G,
// R and alpha: QImage's ARGB32 on a little-endian machine.
QImage BitmapImage(const QByteArray& ico, qsizetype entry) {
  const auto size = At<uint32_t>(ico, entry + 8);
  const auto offset = At<uint32_t>(ico, entry + 12);
  if (offset > ico.size() || size > ico.size() - offset || size < kBitmapHeaderSize) return {};
  const qsizetype header = offset;
  const auto width = At<int32_t>(ico, header + 4);
  const auto height = At<int32_t>(ico, header + 8) / 2;  // the colours, then the mask
  const auto bits = At<uint16_t>(ico, header + 14);
  const auto compression = At<uint32_t>(ico, header + 16);
  if (bits != 32 || compression != 0 || width <= 0 || width > 256 || height <= 0 || height > 256 ||
      qsizetype{width} * height * 4 > qsizetype{size} - kBitmapHeaderSize) {
    return {};
  }
  const auto* pixels = reinterpret_cast<const uchar*>(ico.constData() + header + kBitmapHeaderSize);
  return QImage(pixels, width, height, width * 4, QImage::Format_ARGB32).mirrored();
}

}  // namespace

QIcon IconOfIcoBitmaps(const QByteArray& ico) {
  QIcon icon;
  if (ico.size() < kDirectorySize || At<uint16_t>(ico, 2) != 1) return icon;
  const int count = At<uint16_t>(ico, 4);
  if (ico.size() < kDirectorySize + kEntrySize * count) return icon;
  for (int i = 0; i < count; ++i) {
    const QImage image = BitmapImage(ico, kDirectorySize + kEntrySize * i);
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  }
  return icon;
}

}  // namespace varnholt
