/*
 * Loads one publisher's two legal texts into static fields together with fixed heights, choosing
 * the publisher from the build flavour. Until a load has run, or after reset, readers find empty
 * texts and heights of 0.
 */
#include "platform/privacy_policy_tool.h"

#include "engine/process_state.h"
#include "engine/resources.h"
#include "platform/sdk_manager.h"

// Defined here, beside their reset, so the reset is linked wherever the texts are.
std::string PrivacyPolicyTool::UserAgreementContent;
std::string PrivacyPolicyTool::PrivacyPolicyContent;
int PrivacyPolicyTool::UserAgreementHeight = 0;
int PrivacyPolicyTool::PrivacyPolicyHeight = 0;

void PrivacyPolicyTool::LoadUserAgreement() {
  LoadUserAgreement(Version::IsLarch(), Version::IsFenn(), Version::IsBrisk());
}

// Larch is tested first and wins if several switches are set. With none set nothing is assigned,
// so texts from an earlier load would stay.
void PrivacyPolicyTool::LoadUserAgreement(bool isLarch, bool isFenn, bool isBrisk) {
  if (isLarch)
    LoadSolvaneContent();
  else if (isFenn || isBrisk)
    LoadTarnwickContent();
}

// The user agreement's height comes first, then the privacy policy's: 16300 and 18100 here. Both
// are plain ints, so a swap would compile unnoticed, and a text asset that changes length needs
// its number changed by hand.
void PrivacyPolicyTool::LoadSolvaneContent() { load("Solvane", 16300, 18100); }
void PrivacyPolicyTool::LoadTarnwickContent() { load("Tarnwick", 16100, 3300); }

void PrivacyPolicyTool::load(const std::string& publisher, int userAgreementHeight, int privacyPolicyHeight) {
  PrivacyPolicyContent = eng::Resources::text("隐私政策_" + publisher);
  UserAgreementContent = eng::Resources::text("用户协议_" + publisher);
  UserAgreementHeight = userAgreementHeight;
  PrivacyPolicyHeight = privacyPolicyHeight;
}

void PrivacyPolicyTool::reset() {
  UserAgreementContent.clear();
  PrivacyPolicyContent.clear();
  UserAgreementHeight = 0;
  PrivacyPolicyHeight = 0;
}

namespace {
const bool kProcessState = eng::ProcessState::add(
    {"legal texts", eng::ResetStage::Platform, eng::Lifetime::Process, [] { PrivacyPolicyTool::reset(); }});
}  // namespace
