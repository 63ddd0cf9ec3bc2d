// The document's envelope, kept while a pass or a turned model changes it and put back
// afterwards.
#pragma once

#include "model/document.h"

struct DocumentBox {
  double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

  static DocumentBox Of(const CKaratoolDoc& d) { return {d.m_minX, d.m_maxX, d.m_minY, d.m_maxY, d.m_minZ, d.m_maxZ}; }
  void RestoreTo(CKaratoolDoc& d) const {
    d.m_minX = minX;
    d.m_maxX = maxX;
    d.m_minY = minY;
    d.m_maxY = maxY;
    d.m_minZ = minZ;
    d.m_maxZ = maxZ;
  }
  bool operator==(const DocumentBox&) const = default;
};
