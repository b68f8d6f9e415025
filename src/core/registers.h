// Named slots of the three register arrays. Every slot has one meaning shared
// by all subsystems; code reaches a slot only through these names.
// Several names for one slot are aliases used by different windows.
// Ranges (for example PipeSizeColours, 101..116) name their first slot.
#pragma once

namespace qor {

// IntVars: integer settings, counters, states and command modes.
namespace iv {
// Slot 0 is a real slot in IntVars, unlike the 1-based session tables; the three arrays are
// indexed apart, so one number in iv, fv and sdv names three unrelated values.
inline constexpr int LastProjectLine = 0;
inline constexpr int PipeTypeCount = 1;
inline constexpr int PipeSizeCount = 2;
inline constexpr int ValveTypeCount = 3;
inline constexpr int WeldedElbowSize = 4;
inline constexpr int NfpaType = 5;
inline constexpr int PipeDataNfpaType = 6;
inline constexpr int PipeCount = 7;
inline constexpr int HeadCount = 8;
inline constexpr int LoopCount = 9;
inline constexpr int UnsizedPipeCount = 10;
inline constexpr int HeadCodesUsed = 12;
inline constexpr int HydrantCount = 13;
inline constexpr int SourceNode = 16;
inline constexpr int CheckWarningCount = 17;
inline constexpr int WarningReply = 18;
inline constexpr int SmallestPipeSize = 19;
inline constexpr int PdtWarningCount = 21;
// LowestNode and LowestNodeNumber are one slot (22), as HighestNode and HighestNodeNumber are
// (23): a write through either name is read through the other.
inline constexpr int LowestNode = 22;
inline constexpr int LowestNodeNumber = 22;
inline constexpr int HighestNode = 23;
inline constexpr int HighestNodeNumber = 23;
inline constexpr int SupplyCurveExceeded = 24;
inline constexpr int ProjectDataApplied = 29;
inline constexpr int LowestDensityRemoteHead = 31;
// Slot 37 carries both ReferenceHeadNode and RemotestHeadNode, and slot 39 both
// MostRemoteHeadRecord and ReferenceHead, so neither pair can hold two different values at once.
inline constexpr int ReferenceHeadNode = 37;
inline constexpr int RemotestHeadNode = 37;
inline constexpr int IterationsUsed = 38;
inline constexpr int MostRemoteHeadRecord = 39;
inline constexpr int ReferenceHead = 39;
inline constexpr int HeadsUnderPressure = 40;
inline constexpr int HeadsUnderDensity = 41;
inline constexpr int PipesWithoutFlow = 42;
inline constexpr int FastPipeCount = 43;
inline constexpr int HeadsAbove2Bar = 44;
inline constexpr int DataChanged = 53;
inline constexpr int SelectedPipe = 55;
inline constexpr int MarkedPipe = 57;
inline constexpr int DeleteCount = 58;
// Slots 59 and 60 each serve two copy names: setting CopyMarkCount sets CopySelectionCount, and
// the same holds for CopyRootPipe and CopyStartPipe.
inline constexpr int CopyMarkCount = 59;
inline constexpr int CopySelectionCount = 59;
inline constexpr int CopyRootPipe = 60;
inline constexpr int CopyStartPipe = 60;
inline constexpr int CalcState = 61;
// DrawingToggle and SizeColoursOn share slot 74, so the drawing toggle and the size-colour switch
// are one stored value.
inline constexpr int DrawingToggle = 74;
inline constexpr int SizeColoursOn = 74;
inline constexpr int LoopListLength = 75;
inline constexpr int SummaryKind = 79;
inline constexpr int ViewKind = 80;
inline constexpr int CommandMode = 81;
inline constexpr int HighlightedPipe = 82;
inline constexpr int RedrawRequest = 83;
inline constexpr int FastestPipe = 88;
inline constexpr int PrintRequested = 89;
inline constexpr int PrintoutCounter = 91;
inline constexpr int PrintCopies = 94;
inline constexpr int CurrentCopy = 95;
inline constexpr int ZoomStage = 96;
inline constexpr int NewProjectPending = 99;
// Bounds the entries of the session's RememberedReplies: 1 to this count, at most 450, entry 0
// unused.
inline constexpr int RememberedReplyCount = 122;
inline constexpr int CancelRequested = 123;
inline constexpr int ListPipe = 124;
inline constexpr int ListEditCount = 125;
inline constexpr int ListAddMode = 126;
inline constexpr int ProjectDataEdits = 129;
inline constexpr int ListAmended = 133;
inline constexpr int WaterSupplyCount = 134;
inline constexpr int SupplyAddMode = 135;
inline constexpr int SupplyEditMode = 136;
inline constexpr int SupplyEditRow = 137;
inline constexpr int HeadCodeAddMode = 138;
// The number of rows in use in the session's HeadCodeTable: rows 1 to this count, at most 400, row
// 0 unused.
inline constexpr int HeadCodeCount = 140;
inline constexpr int SelectedWaterSupply = 142;
inline constexpr int PageLimitWarned = 146;
inline constexpr int Schedule40PipeType = 148;
inline constexpr int DialogPipeType = 151;
inline constexpr int DialogPipeSize = 152;
inline constexpr int DialogDirection = 153;
inline constexpr int NewPipeStartNode = 157;
inline constexpr int EndNodeUsed = 159;
// Four names share slot 164: SaveNoPrompt, SaveRequested, SavedSinceEdit and SaveWithoutPrompt,
// the last declared at the end of this namespace.
inline constexpr int SaveNoPrompt = 164;
inline constexpr int SaveRequested = 164;
inline constexpr int SavedSinceEdit = 164;
// Slots 166 and 167 count pipes and heads under both the Box and the Group names.
inline constexpr int BoxPipeCount = 166;
inline constexpr int GroupPipeCount = 166;
inline constexpr int BoxHeadCount = 167;
inline constexpr int GroupHeadCount = 167;
inline constexpr int Page4LimitWarned = 169;
inline constexpr int PressureLossRule = 171;
inline constexpr int RemoteHeadGiven = 172;
// PendTag and PendentHeads are one slot, 174.
inline constexpr int PendTag = 174;
inline constexpr int PendentHeads = 174;
inline constexpr int PanDisabled = 175;
inline constexpr int CalcMenuLocked = 180;
inline constexpr int ConvertMenuOn = 181;
inline constexpr int OptimiserRow = 182;
inline constexpr int SizingCriterion = 187;
inline constexpr int AddByTyping = 190;
inline constexpr int HeadSelectionOn = 191;
inline constexpr int OperatingHeadCount = 192;
inline constexpr int LargeGridLimitOn = 193;
inline constexpr int PipeLabelItem = 194;
inline constexpr int HeadBoxStage = 196;
inline constexpr int FirstDryPipe = 197;
inline constexpr int EditField = 198;
inline constexpr int RecheckNeeded = 199;
// The only IntVars slot above 199 named here; every slot must stay within 0..400, the size
// RegisterSlots gives each array.
inline constexpr int PipeDialogExtrasOn = 301;
// A fourth name for slot 164, listed apart from the other three.
inline constexpr int SaveWithoutPrompt = 164;
} // namespace iv

// FloatVars: real settings, limits, view data and calculation results.
namespace fv {
inline constexpr int HighVelocityLimit = 11;
// FloatVars slots have aliases too: 14 is both AreaOfOperation and TotalHeadArea, and 18 is both
// PipeVolume and PipeworkVolume.
inline constexpr int AreaOfOperation = 14;
inline constexpr int TotalHeadArea = 14;
inline constexpr int LowestHeadLevel = 15;
inline constexpr int HighestHeadLevel = 16;
inline constexpr int PipeVolume = 18;
inline constexpr int PipeworkVolume = 18;
inline constexpr int LargestHeadArea = 24;
inline constexpr int FluidSg = 29;
inline constexpr int WaterMetresPerBar = 30;
inline constexpr int MinVelocity = 39;
inline constexpr int MaxVelocity = 40;
inline constexpr int MaxPressureDrop = 41;
inline constexpr int SourceFlow = 53;
inline constexpr int SourcePressure = 54;
inline constexpr int ComputedOutflow = 67;
inline constexpr int CalcStartTime = 68;
inline constexpr int HeadPressureMismatch = 69;
inline constexpr int TotalHydrantFlow = 70;
inline constexpr int LoopImbalance = 71;
// These are FloatVars slots 79 and 80; iv::ViewKind (80) and sdv slot 80 belong to the other
// arrays and do not touch them.
inline constexpr int PageWidth = 79;
inline constexpr int PageHeight = 80;
inline constexpr int FlowBalanceError = 81;
inline constexpr int DialogHeadArea = 123;
inline constexpr int BreakPipeLength = 142;
inline constexpr int OperatingHeadArea = 149;
inline constexpr int EditValue = 155;
inline constexpr int PreviousEditValue = 156;
inline constexpr int FluidDensity = 158;
inline constexpr int FluidViscosity = 159;
inline constexpr int SizingMaxLossPerMetre = 160;
inline constexpr int SizingMaxLoss = 161;
inline constexpr int SizingMinSize = 162;
inline constexpr int HighestValveVelocity = 166;
inline constexpr int RangeFlowDifference = 168;
inline constexpr int FindPosition = 169;
inline constexpr int MouseDownY = 173;
inline constexpr int HeightFilterMin = 188;
inline constexpr int HeightFilterMax = 189;
// Three names share slot 190, a double: HeightBandApplied, HeightFilterOn and HeightFilterSwapped
// read and write the same value, so none can be set without the others.
inline constexpr int HeightBandApplied = 190;
inline constexpr int HeightFilterOn = 190;
inline constexpr int HeightFilterSwapped = 190;
} // namespace fv

// sd: texts (titles, paths, labels, messages, kept lines).
namespace sdv {
// Text slots also start at 0; each holds a std::string in the session's sd array.
inline constexpr int ProductTitle = 0;
inline constexpr int UserCompanyName = 1;
inline constexpr int UserPhoneFax = 8;
inline constexpr int UserNumber = 9;
inline constexpr int LastProjectFile = 15;
inline constexpr int RememberedRepliesPath = 18;
inline constexpr int ProjectFilePath = 19;
inline constexpr int PipeDataFolder = 22;
inline constexpr int PipeDataHomeFolder = 23;
inline constexpr int PipeDataFileName = 24;
inline constexpr int PipeDataFilePath = 26;
inline constexpr int OperationLabel = 77;
// EditUnit and EditUnits are the same text slot, 78.
inline constexpr int EditUnit = 78;
inline constexpr int EditUnits = 78;
// The summaries take slots 80 to 83 as text and title pairs: 80 and 81 for the check, 82 and 83
// for the calculation.
inline constexpr int CheckSummaryText = 80;
inline constexpr int CheckSummaryTitle = 81;
inline constexpr int CalcSummaryText = 82;
inline constexpr int CalcSummaryTitle = 83;
inline constexpr int PipeInfoText = 84;
inline constexpr int ViewTitle = 85;
inline constexpr int FileOwnerRef = 90;
inline constexpr int FileCreated = 91;
inline constexpr int FileCounts = 92;
inline constexpr int FileFormatVersion = 93;
inline constexpr int WarningsText = 99;
inline constexpr int PrintTextBuffer = 100;
inline constexpr int PrintBodyText = 101;
inline constexpr int DesignAuthAtOpen = 102;
inline constexpr int StatusPrompt = 104;
inline constexpr int ProgressTexts = 106;
inline constexpr int ReportFont = 113;
inline constexpr int ScreenFont = 114;
inline constexpr int ComposedPipeLine = 117;
inline constexpr int ComposeOnlyTag = 118;
inline constexpr int EditValueText = 119;
inline constexpr int SaveAsPath = 147;
inline constexpr int SearchText = 148;
inline constexpr int ReplaceText = 149;
inline constexpr int TypedLineStart = 150;
inline constexpr int RemoteHeadNodeText = 151;
// Has the number 301 as iv::PipeDialogExtrasOn does, but in the text array, so the two do not
// touch.
inline constexpr int PipeDataBackupPath = 301;
// The warning texts take the consecutive slots 94 to 98, just below WarningsText at 99, though
// they are declared last.
inline constexpr int WarningNumber = 94;
inline constexpr int WarningLocation = 95;
inline constexpr int WarningProblem = 96;
inline constexpr int WarningReason = 97;
inline constexpr int WarningCorrection = 98;
} // namespace sdv

} // namespace qor
