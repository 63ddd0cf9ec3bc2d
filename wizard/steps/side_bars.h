// The step views of the model, machining-type, placement and stock steps, and the
// older roughing and finishing steps that the wizard creates but never shows.
#pragma once

#include <string>

#include "wizard/steps/step_view.h"

// Step 1: the model.
class CSideBar : public CStepView {
 public:
  CSideBar();
  void OnInitialUpdate() override;
  // The size read-outs back to "X:", "Y:", "Z:".
  void OnNewDocument() override;
  void OnStepShown() override;
  // The size read-outs ("X: %.4f" ...), written when the model list is compiled.
  void ShowModelSize(const std::string& x, const std::string& y, const std::string& z);
  // The radio of the unit in use (the preferences' OK).
  void OnSettingsChanged() override;
  void OnSelectFile();
  void OnUnits(int units);
  void OnNext();

  std::string m_strFileName;
  std::string m_strX = "X:", m_strY = "Y:", m_strZ = "Z:";
  int m_nUnits = 0;
};

// Step 3: the machining type.
class CSideBar3 : public CStepView {
 public:
  CSideBar3();
  void OnInitialUpdate() override;
  void OnType(int type);
  void OnRingStyle(int style);
  void OnNext();

 private:
  void Show();
};

// Step 2: placement.
class CSideBar2 : public CStepView {
 public:
  CSideBar2();
  void OnInitialUpdate() override;
  void OnStepShown() override;
  void SetPicture(int bitmap);
  void OnMode(int mode);
  void OnNonUniform();
  void OnApply(int axis);
  void OnCentre();
  void OnSaveStl();
  void OnNext();
  void OnBack();

 private:
  void Show();
  int m_nPicture = 217;
};

// Step 4: block or cylinder stock.
class CSideBar4 : public CStepView {
 public:
  CSideBar4();
  void OnInitialUpdate() override;
  void OnStepShown() override;
  void OnRectangular();
  void OnDepth(int mode);
  void OnReset();
  void OnAdvanced();
  void OnApply();
  void OnNext();

 private:
  void Show();
};

// Step 14: the tube stock of ring milling, rotary only.
class CSideRingODMaterial : public CStepView {
 public:
  CSideRingODMaterial();
  void OnInitialUpdate() override;
  void OnStepShown() override;
  void OnSupports();
  void OnApply();
  void OnNext();

 private:
  void Show();
};

// Step 11: the stock of two-sided ring milling.
class CSide4A : public CStepView {
 public:
  CSide4A();
  void OnInitialUpdate() override;
  void OnStepShown() override;
  void OnRectangular();
  void OnCoreAndSupports();
  void OnBrowse();
  void OnNoCore();
  void OnAdvanced();
  void OnReset();
  void OnShowFixture();
  void OnApply();
  void OnNext();
  void OnBack();

 private:
  void Show();
};

// Steps 5 to 8: created, initialised, never shown.
class CSideBar5 : public CStepView {
 public:
  CSideBar5();
};
class CSideBar6 : public CStepView {
 public:
  CSideBar6();
  void OnInitialUpdate() override;
};
class CSideBar7 : public CStepView {
 public:
  CSideBar7();
  void OnInitialUpdate() override;
  // The rotary offset edit follows the setting (the unit radios convert it).
  void OnSettingsChanged() override;
};
class CSideBar8 : public CStepView {
 public:
  CSideBar8();
  void OnInitialUpdate() override;
};
