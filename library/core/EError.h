#pragma once

/// Every failure that the library reports, as X(code, enumerator, text). Users see the codes and texts and programs
/// test for them, so neither ever changes.
// clang-format off
#define AMBRIX_ERROR_TABLE(X) \
    X(0, EError_Ok, "No error") \
    X(106, EError_ImageLimitsReached, "Image limits reached") \
    X(1003, EError_InvalidOperation, "Invalid operation - See Reference") \
    X(1005, EError_InvalidDataType, "Invalid data type - Check type compatibility") \
    X(1006, EError_InvalidDataSize, "Invalid data size - Check type compatibility") \
    X(1007, EError_ParametersOutOfRange, "Parameters out of range - See Reference") \
    X(1009, EError_InvalidMode, "Invalid mode - See Reference") \
    X(1010, EError_EndSmallerThanStart, "End smaller than start - Adjust indices") \
    X(1011, EError_Parameter1OutOfRange, "Parameter 1 out of range - See Reference") \
    X(1012, EError_Parameter2OutOfRange, "Parameter 2 out of range - See Reference") \
    X(1013, EError_Parameter3OutOfRange, "Parameter 3 out of range - See Reference") \
    X(1014, EError_Parameter4OutOfRange, "Parameter 4 out of range - See Reference") \
    X(1015, EError_Parameter5OutOfRange, "Parameter 5 out of range - See Reference") \
    X(1016, EError_Parameter6OutOfRange, "Parameter 6 out of range - See Reference") \
    X(1017, EError_Parameter7OutOfRange, "Parameter 7 out of range - See Reference") \
    X(1018, EError_Parameter8OutOfRange, "Parameter 8 out of range - See Reference") \
    X(1021, EError_DeviceContextFailure, "Device context failure - Check graphics resources") \
    X(1022, EError_InvalidPlanesPerPixel, "Invalid planes per pixel - Check image type or file contents") \
    X(1036, EError_TimeoutReached, "Timeout reached") \
    X(1050, EError_SingularSystem, "Internal error (code: 1050)") \
    X(1051, EError_DivisionByZero, "Division by zero - Check parameters") \
    X(1102, EError_CouldNotOpenFile, "File could not be opened - Check file pathname, troubleshoot disk device") \
    X(1103, EError_FileErrorWhileReading, "File error while reading - Check file integrity, troubleshoot disk device") \
    X(1104, EError_FileErrorWhileWriting, \
      "File error while writing - Check free disk space, troubleshoot disk device") \
    X(1105, EError_BadFileFormat, "Bad file format - Check file source or contents") \
    X(1108, EError_UnsupportedFileVersion, "Unsupported file format version - Upgrade to newer release") \
    X(1116, EError_SerializerNotOpen, "Attempting to use a serializer that is not correctly opened") \
    X(1117, EError_UnknownFileFormat, "Unknown file format - Check file type or contents") \
    X(1120, EError_ObjectTooLargeToSerialize, "Object is too large to be serialized") \
    X(1207, EError_InvalidQuality, "Invalid compression quality - See Reference") \
    X(1209, EError_GrayLevelImageExpected, "Gray-level image expected - Use BW8") \
    X(1210, EError_ColorImageExpected, "Color image expected - Use C24") \
    X(1301, EError_NoTemporaryMemory, "Unable to allocate temporary memory - Fix memory leaks or release memory") \
    X(1303, EError_NotEnoughMemory, "Not enough memory for this allocation.") \
    X(1400, EError_NoImageMemory, "Unable to access image memory - Load or size image") \
    X(1401, EError_CouldNotCreateRoi, "Unable to create ROI - Check parent image") \
    X(1402, EError_InvalidImage, "Not a valid image - Check image contents") \
    X(1403, EError_ImageSizeMismatch, "Images not of the same size - Adjust image size(s)") \
    X(1411, EError_NullConstant, "Constant is NULL - Use non-zero value") \
    X(1414, EError_RoiOutsideImage, "ROI out of the top parent limits - Resize to fit in image") \
    X(1416, EError_NoImageAncestor, \
      "There is no image ancestor for this ROI - Attach the ROI or one of its ancestor to an image") \
    X(1417, EError_CannotApplyToImage, "Cannot apply to an image - Apply to a ROI instead") \
    X(1419, EError_InvalidImageType, "Invalid image type - Check type compatibility") \
    X(1422, EError_ImageTooLarge, "Image too large - Reduce image size") \
    X(1424, EError_WrongPixelType, "Wrong ROI or image type") \
    X(1425, EError_CyclingParenthood, "Cycling Parenthood not allowed") \
    X(1431, EError_CoordinateOutsideImage, "The specified coordinate is outside the ROI/Image") \
    X(1500, EError_PixelOutsidePerimeter, "Pixel outside perimeter - Check pixel value") \
    X(1501, EError_PixelInsidePerimeter, "Pixel inside perimeter - Check pixel value") \
    X(1502, EError_IsolatedPixel, "Isolated pixel - Check pixel value") \
    X(1613, EError_InvalidVectorLength, "Invalid number of vector elements - Check proper vector initialization") \
    X(1615, EError_VectorSizeMismatch, "Vectors not of the same size - Adjust vector size(s)") \
    X(1703, EError_InvalidKernelSize, "Invalid kernel size - Check proper kernel initialization") \
    X(1704, EError_KernelNotAllocated, "Kernel not allocated - Check proper kernel initialization") \
    X(1802, EError_BadListPosition, "Bad list position - Restart list traversal") \
    X(1803, EError_ListIsEmpty, "List is empty") \
    X(1806, EError_ListError, "List error") \
    X(3003, EError_UnknownFeature, "Unknown feature - Check parameters") \
    X(3004, EError_InvalidSelectionArgument, "Invalid selection argument - Check parameters") \
    X(3008, EError_TooManyObjects, "Too many objects detected - Increase MaxObjects") \
    X(3012, EError_InvalidFeature, "Invalid feature - Check parameters") \
    X(3013, EError_FeatureNotCalculated, "Feature not calculated - Call AnalyseObjects method") \
    X(3014, EError_BadObjectNumber, "Bad object number - Check parameters") \
    X(3015, EError_NoObjectSelected, "No object selected - Blob list is empty") \
    X(3016, EError_LowThresholdAboveHigh, "Low threshold higher than high threshold - Adjust thresholds") \
    X(3017, EError_InvalidThresholdMode, "Invalid threshold mode - Use appropriate threshold setting method") \
    X(3100, EError_NoImageAttachedToSelection, "No image attached to the selection - Use Attach()") \
    X(3101, EError_NotInContinuousMode, "Invalid call out of continuous mode") \
    X(3102, EError_InvalidImageTypeForSegmenter, "The current segmenter can not cope with this type of image") \
    X(3103, EError_DuplicateLayerIndex, "Two different layers are associated with the same layer index") \
    X(3105, EError_ThresholdNotComputed, "The threshold valued has not been computed yet - First encode an image") \
    X(3106, EError_FeatureNotDrawable, "This kind of feature cannot be drawn") \
    X(3107, EError_FeatureNeedsSelection, "This kind of feature cannot be used out of EObjectSelection") \
    X(3109, EError_ElementNotInSelection, "The coded element is not present in the selection") \
    X(6000, EError_NoPatternLearnt, "No pattern learnt - Load from file or train pattern") \
    X(6001, EError_PatternTooLarge, "Pattern too large - Use a smaller one") \
    X(6002, EError_PatternTooSmall, "Pattern too small - Use a larger one") \
    X(6004, EError_NotAMatchFile, "Not an ZarnMatch file - Check file source") \
    X(6005, EError_UnsupportedMatchFileVersion, "Unsupported ZarnMatch file version - Upgrade to a newer release") \
    X(6006, EError_NoImageLearnt, "No image learnt - Call LearnImage() first") \
    X(6007, EError_InvalidDegreesOfFreedom, \
      "The number of degrees of freedom must be at least one, and no more than five - Use a value in this range") \
    X(6010, EError_TooManyMatchPoses, "Too many angles and scales to try - Narrow their ranges") \
    X(6011, EError_TooManyMatchPlaces, \
      "Too many places and poses to try - Search a smaller ROI, narrow the ranges of angle and scale or lower MinReducedArea") \
    X(6500, EError_NotEnoughFeaturePoints, \
      "Not enough feature points - Use a more contrasted pattern or reduce the Don't Care mask") \
    X(6503, EError_PatternTooCloseToBorder, \
      "Pattern is too close to image border - Leave a margin around the pattern") \
    X(6507, EError_AllowancesNotSupported, "Angle and Scale allowances can not be used with the current pattern type") \
    X(6509, EError_UnsuitableForContrastingRegions, \
      "The model is unsuitable for ContrastingRegions pattern type - Try an other pattern type or increase surface of region(s)") \
    X(6510, EError_UnsuitableForConsistentEdges, \
      "The model is unsuitable for ConsistentEdges pattern type - Try another pattern type or increase the model surface") \
    X(6511, EError_TooManyFindPoses, \
      "Too many poses to try - Narrow the search field, its extension or the ranges of angle and scale") \
    X(7004, EError_CharacterTooSmall, "Character smaller than the pattern size") \
    X(7005, EError_CharacterCodeOutOfRange, "Character code out of range") \
    X(9000, EError_ColorSystemMismatch, "Mismatching color system - Check transform compatibility") \
    X(9001, EError_ColorLookupNotInitialized, "Color lookup must be initialized - Use initialization method") \
    X(9002, EError_UnsupportedColorTransform, "Unsupported color transform") \
    X(10008, EError_UnknownSymbolSize, "Unknown symbol size - Check size initialization") \
    X(10009, EError_UnknownEccFamily, "Unknown ECC family (ECC 000/050/080/100/140/200 only)") \
    X(10011, EError_UncorrectableErrors, "Too many errors, cannot correct contents - See Reference") \
    X(10012, EError_CouldNotLocateMatrixCode, \
      "Could not locate the dot matrix symbol (no good candidate object) - See Reference") \
    X(10013, EError_UnknownFormatId, \
      "Unknown Format ID in ECC 000-140 symbol (Base 11/27/41/37 and ASCII 7/8 only) - See Reference") \
    X(10014, EError_InvalidCrc, "Invalid CRC after error correction in ECC 000-140 symbol - See Reference") \
    X(10021, EError_CouldNotDecodeSymbol, "Could not decode symbol - Try to improve image quality") \
    X(10501, EError_CouldNotLocateBarCode, "Could not locate bar code symbol - Improve contrast, avoid clutter") \
    X(10503, EError_UnrecognizedSignature, "Unrecognized signature - Check enabled symbologies") \
    X(10504, EError_InvalidNumberOfBars, "Invalid number of bars - Improve bar/space contrast") \
    X(10505, EError_ExtraEdgesFound, "Extra edges found - Improve bar/space contrast or uniformity") \
    X(10506, EError_IncoherentBarSpaceThickness, \
      "Incoherent bar/space thickness sequence - Check enabled symbologies") \
    X(10507, EError_InvalidChecksum, "Invalid checksum character - Check enabled symbologies") \
    X(10508, EError_SymbologyNotEnabled, "Symbology not enabled - Invoke method SetSymbologies()") \
    X(10509, EError_NoEdgesFound, "No edges found - Adjust location or improve bar/space contrast") \
    X(12002, EError_MotherAlreadyHasDaughter, "Mother already has this daughter - Detach daughter first") \
    X(12005, EError_ShapeAlreadyHasDaughters, "Shape already has daughters - Detach daughters first") \
    X(12007, EError_NoValidTransitionPoint, "No valid point found in the transition computation.") \
    X(12008, EError_NotInListAttachmentMode, "Not in list attachment mode - Detach daughters first") \
    X(12009, EError_NotInIndexedAttachmentMode, \
      "Not in indexed attachment mode - Detach daughters and call SetIndexed first") \
    X(12010, EError_UnsupportedShapeVersion, "Unsupported shape version - Upgrade Ambrix") \
    X(12011, EError_RawCalibrationMode, "Raw calibration mode - Cannot be used for this operation") \
    X(12012, EError_BadLandmarkLayout, \
      "The layout of supplied landmarks makes the calibration  impossible - Check landmarks positions") \
    X(12013, EError_IncompatibleCalibrationModes, \
      "Incompatible calibration modes - Check calibration mode categories") \
    X(12014, EError_NotEnoughLandmarks, \
      "Not enough landmarks to calibrate - Add landmarks or check calibration mode categories") \
    X(12015, EError_UnexpectedShapeType, "Unexpected shape type in file - Check target shape against file model root") \
    X(12016, EError_UnsupportedModelFileVersion, "Unsupported model file version - Upgrade Ambrix") \
    X(12018, EError_UnexpectedWorldShape, \
      "Unexpected World Shape in file - Check target shape against file model root") \
    X(12019, EError_UnexpectedFrameShape, \
      "Unexpected Frame Shape in file - Check target shape against file model root") \
    X(12020, EError_UnexpectedPointShape, \
      "Unexpected Point Shape in file - Check target shape against file model root") \
    X(12021, EError_UnexpectedLineShape, "Unexpected Line Shape in file - Check target shape against file model root") \
    X(12022, EError_UnexpectedCircleShape, \
      "Unexpected Circle Shape in file - Check target shape against file model root") \
    X(12023, EError_UnexpectedRectangleShape, \
      "Unexpected Rectangle Shape in file - Check target shape against file model root") \
    X(12024, EError_UnexpectedWedgeShape, \
      "Unexpected Wedge Shape in file - Check target shape against file model root") \
    X(12025, EError_UnexpectedPointGauge, \
      "Unexpected Point Gauge in file - Check target shape against file model root") \
    X(12026, EError_UnexpectedLineGauge, "Unexpected Line Gauge in file - Check target shape against file model root") \
    X(12027, EError_UnexpectedCircleGauge, \
      "Unexpected Circle Gauge in file - Check target shape against file model root") \
    X(12028, EError_UnexpectedRectangleGauge, \
      "Unexpected Rectangle Gauge in file - Check target shape against file model root") \
    X(12029, EError_UnexpectedWedgeGauge, \
      "Unexpected Wedge Gauge in file - Check target shape against file model root") \
    X(12031, EError_UnexpectedBarCodeModel, \
      "Unexpected Bar Code model in file - Check target shape against file model root") \
    X(12033, EError_UnexpectedBgaComponent, \
      "Unexpected BGA Component in file - Check target shape against file model root") \
    X(12034, EError_UnexpectedBgaArray, "Unexpected BGA Array in file - Check target shape against file model root") \
    X(12035, EError_UnexpectedBgaBall, "Unexpected BGA Ball in file - Check target shape against file model root") \
    X(12100, EError_NoActiveCurvedEdge, "At least one curved edge must be active - Activate r and/or R edges") \
    X(12200, EError_BrokenWedgeConstraints, \
      "Constraints between the geometric and the tolerance of the wedge are broken") \
    X(12300, EError_TooManyGaugeSamples, "Too many sampling positions - Enlarge the sampling step or reduce the gauge") \
    X(12301, EError_GaugeSearchTooLong, \
      "Gauge searches too long - Reduce the tolerance, the thickness or the number of sampling positions") \
    X(21000, EError_ImageProcessingFailed, "Internal error during image processing") \
    X(21001, EError_EmptyMorphologicalKernel, "Use of a morphological kernel without any element set") \
    X(30002, EError_NoSingleEncodedLayer, "Internal error 2") \
    X(30003, EError_RandomGeneratorFailed, "Internal error 3") \
    X(30024, EError_InvalidAngleUnitFromRadians, "Internal error 24") \
    X(30025, EError_InvalidAngleUnitToRadians, "Internal error 25") \
    X(30026, EError_RootShapeTypeMismatch, "Internal error 26") \
    X(30027, EError_UnknownDaughterShapeType, "Internal error 27") \
    X(30030, EError_UnknownSegmenterThresholdMode, "Internal error 30") \
    X(30031, EError_ImageRangeLayerCountMismatch, "Internal error 31") \
    X(30033, EError_ReferenceImageLayerCountMismatch, "Internal error 33") \
    X(30034, EError_NotOneOfThreeLayers, "Internal error 34") \
    X(30035, EError_NotOneOfTwoLayers, "Internal error 35") \
    X(30036, EError_EmptyPath, "Internal error 36") \
    X(30037, EError_SampleOverflowAbove, "Internal error 37") \
    X(30040, EError_SampleOverflowInside, "Internal error 40") \
    X(30045, EError_SampleOverflowBelow, "Internal error 45") \
    X(30049, EError_NoSuchPyramidLevel, "Internal error 49") \
    X(30050, EError_InvalidFilteringModeToLearn, "Internal error 50") \
    X(30051, EError_InvalidFilteringModeToMatch, "Internal error 51") \
    X(30052, EError_MissingPatternLevel, "Internal error 52") \
    X(30057, EError_ComponentExtractionFailed, "Internal error 57") \
    X(30058, EError_ComponentInsertionFailed, "Internal error 58") \
    X(30059, EError_InternalError_59, "Internal error 59") \
    X(30060, EError_InternalError_60, "Internal error 60") \
    X(30061, EError_InternalError_61, "Internal error 61") \
    X(30062, EError_InternalError_62, "Internal error 62") \
    X(30063, EError_InternalError_63, "Internal error 63") \
    X(30064, EError_InternalError_64, "Internal error 64") \
    X(30065, EError_InternalError_65, "Internal error 65") \
    X(30066, EError_InternalError_66, "Internal error 66") \
    X(30068, EError_InternalError_68, "Internal error 68") \
    X(30069, EError_InternalError_69, "Internal error 69") \
    X(30070, EError_InternalError_70, "Internal error 70") \
    X(30071, EError_InternalError_71, "Internal error 71") \
    X(30072, EError_InternalError_72, "Internal error 72") \
    X(30084, EError_InvalidClippingMode, "Internal error 84") \
    X(30085, EError_ZeroTransitionThickness, "Internal error 85") \
    X(30086, EError_InternalError_86, "Internal error 86") \
    X(30087, EError_InternalError_87, "Internal error 87") \
    X(30088, EError_InternalError_88, "Internal error 88") \
    X(30089, EError_InternalError_89, "Internal error 89") \
    X(30090, EError_InternalError_90, "Internal error 90") \
    X(30091, EError_InternalError_91, "Internal error 91") \
    X(30092, EError_InternalError_92, "Internal error 92") \
    X(30093, EError_InternalError_93, "Internal error 93") \
    X(30100, EError_Custom, "Internal error 100") \
    X(32766, EError_NotImplemented, "Feature not implemented") \
    X(32768, EError_NullPointer, "The supplied pointer is NULL")
// clang-format on

namespace Veltrane::Ambrix
{

/// The cause of an EException. EError_Custom is the code of one that has only a message.
enum EError : int
{
#define AMBRIX_ERROR_ENUMERATOR(code, name, text) name = (code),
    AMBRIX_ERROR_TABLE(AMBRIX_ERROR_ENUMERATOR)
#undef AMBRIX_ERROR_ENUMERATOR
};

} // namespace Veltrane::Ambrix
