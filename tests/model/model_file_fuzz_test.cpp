// Damaged model files: no input may crash, leak, change the document when it is
// refused, or load into a document that does not save and load back the same.
#include <gtest/gtest.h>

#include <string>

#include "model/operation.h"
#include "model/operation_params.h"
#include "tests/model/bytes.h"
#include "tests/model/document_recorder.h"
#include "tests/model/model_file_fuzz_one.h"

namespace {

using namespace testdoc;

// The bytes of a document with lines, arcs, facets, a named and grouped closed stroke
// and two operations with parameters, tools, a toolpath and references.
std::string ModelSeed(bool withOperations) {
  CKaratoolDoc doc;
  doc.m_header[0] = doc.m_header[1] = 8000;
  CStroke* a = StrokeOf({Line(0, 0, 1, 0, 1), Arc({1, 0}, {-1, 0}, {0, 0}, 0), Arc({2, 0}, {2, 0}, {0, 0}, 1)},
                        "bordo");
  a->m_bClosed = 1;
  a->m_nGroup = 2;
  CStroke* b = StrokeOf({Line(0, 1, 1, 1, 4)});
  CStroke* mesh = StrokeOf({Facet(0, 0), Facet(3, 1)});
  doc.m_geometry.push_back(a);
  doc.m_geometry.push_back(b);
  doc.m_geometry.push_back(mesh);
  if (withOperations) {
    COperation* pocket = doc.AddOperation();
    pocket->m_strName = "Pocket - Full";
    pocket->m_nKind = OP_POCKET;
    SetToolText(pocket->m_tool.description, "Piana 2");
    pocket->m_params.push_back(new CParameter(PRM_STEPOVER, 0.4));
    pocket->m_params.push_back(new CParameter(PRM_INT_12, 1));
    pocket->m_geometryRefs.push_back(b);
    pocket->m_geometryRefs.push_back(a);
    pocket->m_strokes.push_back(StrokeOf({Line(0, 0, 0, 1)}));
    COperation* profile = doc.AddOperation();
    profile->m_strName = "Profile";
    profile->m_nKind = OP_PROFILE;
    profile->m_params.push_back(new CParameter(PRM_DBL_225, 0.5));
    profile->m_geometryRefs.push_back(a);
  }
  g_documentCounters.reset();
  g_nextEntityId = 6;
  g_nextGroupNumber = 3;
  doc.SetExtents(-2, -2, 0, 4, 2, 0, 0);
  Archive ar;
  doc.Serialize(ar);
  return ar.data();
}

TEST(ModelFileFuzz, DamagedFilesNeverCrashOrLoadHalfway) {
  testsupport::FuzzCorpus corpus;
  corpus.seeds = {ModelSeed(false), ModelSeed(true)};
  corpus.words = {testbytes::new_class("CStroke"),
                  testbytes::new_class("CEntity"),
                  testbytes::new_class("COperation"),
                  testbytes::new_class("CParameter"),
                  testbytes::new_class("CNoSuchClass"),
                  testbytes::hex("0180"),
                  testbytes::hex("0380"),
                  testbytes::hex("FF7F FFFFFFFF"),
                  testbytes::hex("FFFF FFFF"),
                  testbytes::f64(0.1)};
  // The two counters of the header and the stroke count after it.
  corpus.fields = {16, 20, 60, 61};
  corpus.maxSize = 8192;
  const std::string fault = testsupport::RunBoundedFuzz("mdl", corpus, 20261217, 8000, modeltest::LoadModelAndCheck);
  EXPECT_EQ(fault, "");
}

}  // namespace
