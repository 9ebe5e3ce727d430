#pragma once

#include "core/EImage.h"
#include "geometry/ECircle.h"
#include "shapes/ShapeDrawing.h"
#include "shapes/ShapeEnums.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Veltrane::Ambrix
{

class EWorldShape;

/// The base of everything that is placed over an image, drawn there and dragged with the mouse.
///
/// Shapes form trees. A shape's geometry is given in the local coordinates of its mother, and gives its daughters
/// theirs. The root, or top mother, is a world shape: its local coordinates are the world's, its calibration takes them
/// to the sensor's, and its zoom and pan on to the display. A new shape hangs below the default world shape.
///
/// A mother owns the daughters that the library created, by reading or copying, and no others. A flag `daughters` asks
/// for the same on the whole subtree. The links of the trees are guarded by a lock; all else is for one thread at a
/// time.
class EShape
{
public:
    /// Releases the daughters and leaves the mother.
    virtual ~EShape();

    /// The class, as one bit of the EShapeType mask.
    virtual EShapeType GetType() const = 0;

    /// The label drawn beside the shape, and the name that a model file stores.
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// Tells its listener when the shape is destroyed.
    DestroyNotifier& GetDestroyNotifier() { return m_destroyNotifier; }

    /// What places the daughters: the geometry, or what a gauge measured. Call InvalidateTransforms after a change.
    virtual EFrame& GetFrame() = 0;

    /// Multiplies the position and every length.
    virtual void Scale(float factor, bool daughters = false) = 0;

    /// Scales each daughter's subtree, if `daughters` is set; for a class's Scale.
    void ScaleDaughters(float factor, bool daughters);

    /// Has the active gauges measure.
    virtual void Process(const EROIBW8* roi, bool daughters = true);

    /// @name Behaviour
    /// @{

    /// The EShapeBehavior bits.
    uint32_t GetBehavior() const { return m_behavior; }

    /// True if any of the EShapeBehavior bits is set.
    bool HasBehavior(uint32_t bits) const { return (m_behavior & bits) != 0; }

    /// Each tells one EShapeBehavior bit.
    bool IsVisible() const { return HasBehavior(EShapeBehavior_Visible); }
    bool IsSelected() const { return HasBehavior(EShapeBehavior_Selected); }
    bool IsSelectable() const { return HasBehavior(EShapeBehavior_Selectable); }
    bool IsDragable() const { return HasBehavior(EShapeBehavior_Dragable); }
    bool IsRotatable() const { return HasBehavior(EShapeBehavior_Rotatable); }
    bool IsResizable() const { return HasBehavior(EShapeBehavior_Resizable); }
    bool IsLabeled() const { return HasBehavior(EShapeBehavior_Labeled); }
    bool IsActive() const { return HasBehavior(EShapeBehavior_Active); }
    bool IsMeasured() const { return HasBehavior(EShapeBehavior_Measured); }
    bool IsLibraryCreated() const { return HasBehavior(EShapeBehavior_LibraryCreated); }
    bool IsIndexed() const { return HasBehavior(EShapeBehavior_Indexed); }

    /// Each sets or clears one EShapeBehavior bit, on the whole subtree if `daughters` is set.
    void SetVisible(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Visible, on, daughters); }
    void SetSelected(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Selected, on, daughters); }
    void SetSelectable(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Selectable, on, daughters); }
    void SetDragable(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Dragable, on, daughters); }
    void SetRotatable(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Rotatable, on, daughters); }
    void SetResizable(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Resizable, on, daughters); }
    void SetArranged(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Arranged, on, daughters); }
    void SetLabeled(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_Labeled, on, daughters); }
    void SetStraightDraw(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_StraightDraw, on, daughters); }
    void SetOptionalDraw(bool on, bool daughters = false) { SetBehavior(EShapeBehavior_OptionalDraw, on, daughters); }

    /// Hands a shape that was made by `new` over to its mother.
    void SetLibraryCreated(bool on, bool daughters = false);

    /// An inactive gauge does not measure when Process is called.
    virtual void SetActive(bool on, bool daughters = false);
    virtual void SetActiveAlone(bool on) { SetActive(on, false); }
    void SetActiveWithDaughters(bool on) { SetActive(on, true); }

    /// A change invalidates the transforms, because it switches the frame of a gauge.
    virtual void SetMeasured(bool on, bool daughters = false);

    /// Whether a drag moves the shape or its edges; set on the whole subtree if `daughters` is set.
    EDraggingMode GetDraggingMode() const { return m_draggingMode; }
    void SetDraggingMode(EDraggingMode mode, bool daughters = false);
    /// @}

    /// @name The tree
    /// Daughters are a list without gaps, or are indexed: each has a fixed position, and positions may be empty. A
    /// failure changes nothing.
    /// @{

    /// Null for a root. The top mother is the root of the tree, the shape itself for a root.
    EShape* GetMother() const { return m_mother; }
    EShape* GetTopMother() const { return m_topMother; }
    int GetNumDaughters() const { return m_numDaughters; }

    /// The number of positions, empty ones included.
    int GetMaxIndex() const { return IsIndexed() ? static_cast<int>(m_slots.size()) : m_numDaughters; }

    /// Null at an empty position. Throws EError_Parameter1OutOfRange.
    EShape* GetDaughter(int index) const;

    /// In the order of their positions.
    std::vector<EShape*> GetDaughters() const;

    /// Becomes the mother's last daughter. In the list that the shape leaves, the last daughter takes its place.
    /// Throws EError_NullPointer, EError_Parameter1OutOfRange for a mother that is the shape or below it or for the
    /// default world shape itself, and EError_NotInListAttachmentMode for one that holds indexed daughters.
    void Attach(EShape* mother);

    /// Throws EError_Parameter1OutOfRange as above, EError_NotInIndexedAttachmentMode, EError_Parameter2OutOfRange or
    /// EError_MotherAlreadyHasDaughter.
    void Attach(EShape* mother, int index);

    /// Goes back to the default world shape.
    void Detach();

    /// Makes empty positions. Throws EError_ShapeAlreadyHasDaughters if there are daughters or positions already,
    /// EError_Parameter1OutOfRange for a negative count or one whose positions would take more than 2 GB, and
    /// EError_InvalidOperation on the default world shape.
    void SetIndexed(int numSlots);

    /// Deletes the daughters that the library created, and gives the others to the default world shape.
    void ReleaseDaughters();
    /// @}

    /// @name Copies
    /// Like a copy constructor and an assignment, Copy and CopyTo make the copy the last daughter of the source's
    /// mother, and throw EError_Parameter1OutOfRange if she is indexed. Copied daughters belong to the copy.
    /// @{

    /// A new shape of the same class, with the whole geometry.
    std::unique_ptr<EShape> Copy(bool daughters) const;

    /// Copies the name, the behaviour and the place in the tree, but no geometry. The target releases its daughters.
    void CopyTo(EShape* target, bool daughters) const;

    /// A copy with daughters, but without a mother and marked library-created: it is the caller's to delete until it
    /// is attached. Until then it has zoom 1, no pan, no calibration and no filter.
    [[nodiscard]] EShape* Clone() const;

    /// Gives a shape that has no daughters clones of this one's, at the same positions.
    void CloneDaughtersInto(EShape* target) const;
    /// @}

    /// @name What the top mother keeps for its whole tree
    /// @{

    /// Those of the top mother, if it is a world shape; 1 and 0 otherwise.
    virtual float GetZoomX() const;
    virtual float GetZoomY() const;
    virtual float GetPanX() const;
    virtual float GetPanY() const;

    /// Display pixels per sensor pixel. A vertical zoom of 0 means the horizontal one.
    virtual void SetZoom(float zoomX, float zoomY = 0);

    /// In sensor pixels.
    virtual void SetPan(float panX, float panY);

    /// Only shapes whose EShapeType is in the mask are drawn, grabbed and searched.
    virtual void SetDrawnTypes(uint32_t mask);

    /// Lets every type be drawn again.
    void ResetDrawnTypes() { SetDrawnTypes(kAllTypes); }

    /// Likewise, only shapes whose behaviour agrees with the value in the bits of the mask.
    virtual void GetFilter(uint32_t& mask, uint32_t& value) const;
    virtual void SetFilter(uint32_t mask, uint32_t value);

    /// Lets only shapes pass that have these bits on, or off.
    void SetFilterFlags(uint32_t bits, bool on);

    /// Stops filtering on these bits.
    void ClearFilterFlags(uint32_t bits);

    /// True if both the filter and the drawn types let the shape pass.
    bool PassesWorldFilter() const;
    /// @}

    /// @name Coordinates
    /// A scale of 0 on the way to the top mother throws EError_DivisionByZero.
    /// @{

    /// A copy of the frame, whose transform takes local coordinates to the world's.
    const EFrame& GetCompositeFrame() const;

    /// Computes the composite frame again, and lays out the daughters of an arranged shape.
    void UpdateTransform();

    /// Has the composite frames of the subtree computed again when they are next needed.
    void InvalidateTransforms();

    /// Conversions between the shape's local coordinates, the world's (in world units) and the sensor's (in image
    /// pixels), through the frames of the mothers and the calibration of the world shape. With derivatives, also gives
    /// the partial derivatives of the sensor coordinates by the world ones.
    EPoint LocalToWorld(const EPoint& point) const;
    ECircle LocalToWorld(const ECircle& circle) const;
    EPoint LocalToSensor(const EPoint& point) const;
    EPoint SensorToLocal(const EPoint& point) const;
    EPoint WorldToSensor(const EPoint& point) const;
    EPoint WorldToSensorWithDerivatives(const EPoint& point, float& dxdX, float& dxdY, float& dydX, float& dydY) const;
    EPoint SensorToWorld(const EPoint& point) const;

    /// floor((sensor + pan + 0.5) x zoom), limited so that the difference of two results cannot overflow.
    DevicePoint SensorToDisplay(const EPoint& point) const;
    DevicePoint LocalToDisplay(const EPoint& point) const { return SensorToDisplay(LocalToSensor(point)); }
    void LocalToDisplay(const EPoint& point, int& x, int& y) const;

    /// The middle of the display pixel.
    EPoint DisplayToSensor(int x, int y) const;
    EPoint DisplayToLocal(int x, int y) const { return SensorToLocal(DisplayToSensor(x, y)); }

    /// The box around the ellipse that the calibration, as it is at the centre, makes of a local circle.
    void GetDisplayBoundingBox(const ECircle& circle, int& left, int& top, int& right, int& bottom) const;

    /// The shape whose local coordinates this one's geometry is given in: the mother, or else a neutral world.
    const EShape& GetMotherSystem() const;

    /// The top mother if that is a world shape, or else a neutral one.
    const EWorldShape& GetWorldShape() const;
    /// @}

    /// @name Drawing
    /// @{

    /// Draws with the current pen. Throws EError_NullPointer for a null adapter, and EError_Parameter2OutOfRange for a
    /// mode that is no EDrawingMode.
    virtual void Draw(EDrawAdapter* adapter, EDrawingMode mode = EDrawingMode_Nominal, bool daughters = false);

    /// Draws each daughter, with its subtree if `daughters` is set.
    void DrawDaughters(EDrawAdapter* adapter, EDrawingMode mode, bool daughters);

    /// Draws on a device context with its current pen, with the given colour, or with the colour of the mode.
    void DrawOnDC(DeviceContext& context, EDrawingMode mode = EDrawingMode_Nominal, bool daughters = false);
    void DrawWithColor(DeviceContext& context, ERGBColor color, EDrawingMode mode = EDrawingMode_Nominal,
                       bool daughters = false);
    virtual void DrawWithModePen(DeviceContext& context, EDrawingMode mode = EDrawingMode_Nominal,
                                 bool daughters = false);

    /// Blue for the nominal shape, green for the measured one and its points, cyan for the paths, magenta for a path,
    /// yellow for a point, red for the rest.
    static Pen GetModePen(EDrawingMode mode);

    /// Follows a local segment through the calibration to within a pixel, between its ends' display points.
    void DrawSegment(EDrawAdapter* adapter, const EPoint& p1, DevicePoint display1, const EPoint& p2,
                     DevicePoint display2) const;

    /// Likewise for an arc. The angles are in radians.
    void DrawArc(EDrawAdapter* adapter, const EPoint& center, float radius, float angle1, DevicePoint display1,
                 float angle2, DevicePoint display2) const;
    /// @}

    /// @name The mouse
    /// The state is process-wide, for the one thread that handles the mouse. Call StartHitTest, then HitTest or
    /// SearchNearest on the root; then Drag on the dragged shape at each move.
    /// @{
    /// Forgets the last hit test and starts one at a display position.
    static void StartHitTest(int x, int y);

    /// The display position of the hit test.
    static DevicePoint GetHitTestCursor();

    /// What was grabbed.
    static EDragHandle GetDraggedHandle();

    /// Each is null if there is none, or if it has been destroyed.
    static EShape* GetDraggedShape();
    static EShape* GetNearestShape();

    /// Grabs the first handle under the cursor. A shape's own come before its daughters'.
    virtual bool HitTest(bool daughters = true);

    /// Tries each daughter, with its subtree if `daughters` is set.
    bool HitTestDaughters(bool daughters);

    /// Moves the grabbed handle to a display position. A step that would leave no valid shape is ignored.
    virtual void Drag(int x, int y);

    /// Offers the selectable shapes of the subtree as the nearest. Each measures in its own local units.
    virtual void SearchNearest();

    /// Offers each daughter's subtree.
    void SearchNearestInDaughters();
    /// @}

    /// @name Model files
    /// @{

    /// Replaces the file only once all is written.
    /// Throws what SerializeModelFile does, EError_CouldNotOpenFile and EError_FileErrorWhileWriting.
    void Save(const std::string& path, bool daughters = true);

    /// The file's root must be of this class. Daughters that are read come after those that the shape has, and an
    /// empty stored name keeps the present one. A file that is refused leaves the shape as it was.
    /// Throws what SerializeModelFile does, EError_CouldNotOpenFile, EError_FileErrorWhileReading, and
    /// EError_NotEnoughMemory where the file's records need more memory than there is.
    void Load(const std::string& path, bool daughters = true);

    /// Writes or reads a whole model file; a failure keeps what was read so far. Throws EError_BadFileFormat, the
    /// error that names an unexpected class, EError_UnsupportedModelFileVersion, EError_RootShapeTypeMismatch,
    /// EError_UnknownDaughterShapeType, EError_NotEnoughMemory, and what the records and the serializer throw.
    void SerializeModelFile(ESerializer& serializer, bool daughters = true);

    /// The first four bytes of the class's model files.
    virtual uint32_t GetSignature() const = 0;

    /// Writes or reads the shape's record. This class transfers the part that all share. The version is the file's.
    virtual void Serialize(ESerializer& serializer, int version, bool daughters = true);
    /// @}

protected:
    using Handles = std::vector<ShapeHandle>;

    static constexpr uint32_t kAllTypes = ~uint32_t{EShapeType_Empty};

    /// Without a mother.
    EShape() = default;

    /// These do all the work on the tree, so the ones that the compiler writes for a derived class are right.
    EShape(const EShape& other);
    EShape& operator=(const EShape& other);

    /// Calls the class's copy constructor, for Copy and Clone. Meanwhile that copies the fields alone.
    virtual std::unique_ptr<EShape> Duplicate() const = 0;

    /// What Load tries a file on first. A class whose copies are of a base class makes one of its own.
    virtual std::unique_ptr<EShape> MakeTrialShape() const { return std::unique_ptr<EShape>(Clone()); }

    /// A derived class's CopyTo: assigns to the target, or to a new shape that the caller owns, and returns it.
    template <class Shape>
    Shape* AssignTo(Shape* target, bool daughters) const
    {
        std::unique_ptr<Shape> created(target ? nullptr : new Shape);
        const CopyScopePelk scope(*this, daughters ? CopyScope::Subtree : CopyScope::Shape);
        *(target ? target : created.get()) = static_cast<const Shape&>(*this);
        return target ? target : created.release();
    }

    static uint32_t MakeSignature(ModelClass modelClass);

    /// @name What Draw, HitTest, Drag and SearchNearest ask of a class
    /// @{

    /// The outline, the handles and the label of a visible shape that passes the filter.
    virtual void DrawShape(EDrawAdapter& adapter, EDrawingMode mode) = 0;

    /// In the order in which they are tried.
    virtual Handles GetHandles() const = 0;

    /// The position is in the mother's coordinates.
    virtual void MoveHandle(EDragHandle handle, const EPoint& position) = 0;

    /// From a point in local coordinates.
    virtual float GetDistanceToOutline(const EPoint& point) const = 0;

    /// Places the daughters on the shape. By default they stay where they are.
    virtual void ArrangeDaughters() {}
    /// @}

    /// @name Help for them; geometry is in the mother's coordinates
    /// @{
    bool IsInEdgesMode() const { return m_draggingMode != EDraggingMode_Standard; }
    bool IsReshapable() const { return HasBehavior(EShapeBehavior_Rotatable | EShapeBehavior_Resizable); }
    bool ShowsLabel() const { return IsLabeled() && !m_name.empty(); }

    ShapeHandle MakeHandle(EDragHandle kind, const EPoint& point) const;

    /// Records the handle and this shape as grabbed if the handle lies under the cursor.
    bool TryGrab(const ShapeHandle& handle);
    void OfferAsNearest();

    /// Straight or traced through the calibration, as StraightDraw says.
    void DrawOutline(EDrawAdapter& adapter, const EPoint& from, const EPoint& to) const;
    void DrawOutline(EDrawAdapter& adapter, const ECircle& arc) const;

    /// Only if the shape is dragable.
    void DrawHandles(EDrawAdapter& adapter, const Handles& handles) const;
    void DrawBoxedLabel(EDrawAdapter& adapter, const std::string& label, const EPoint& point) const;

    /// The columns of a layout in rows. It counts the spare places of a list, whose capacity doubles.
    int GetNumLayoutColumns(uint32_t numRows) const;

    /// Moves the daughter at a position, if there is one, to a local point. Unless it is rotatable it keeps the
    /// orientation of this shape's mother, and unless it is resizable her scale. The angle is in radians.
    void PlaceDaughter(int index, const EPoint& center, std::optional<float> angleIfRotatable = {});
    /// @}

private:
    /// How much of a source a copy constructor or an assignment takes.
    enum class CopyScope
    {
        Fields,
        Shape,
        Subtree
    };

    /// Narrows the scope of copies from a source, and holds the lock so that no other thread sees it.
    class CopyScopePelk
    {
    public:
        CopyScopePelk(const EShape& source, CopyScope scope);
        ~CopyScopePelk();
        CopyScopePelk(const CopyScopePelk&) = delete;
        CopyScopePelk& operator=(const CopyScopePelk&) = delete;

    private:
        const EShape& m_source;
        CopyScope m_previous;
    };

    void SetBehavior(EShapeBehavior bit, bool on, bool daughters);

    /// Takes a behaviour word, but for the bits that tell who owns this shape and how its daughters are held.
    void TakeBehavior(uint32_t behavior);

    bool IsWorldShape() const { return GetType() == EShapeType_WorldShape; }
    bool IsDefaultWorld() const;
    void CheckCanHangBelow(const EShape& mother) const;
    void LinkAtEnd(EShape& mother);
    void LinkAt(EShape& mother, int index);
    /// Leaves the mother; the shapes below learn their new top mother unless linking follows at once.
    void Unlink(bool resetTopMother = true);
    void ResetTopMother();

    void ResizeSlots(size_t count);

    std::unique_ptr<EShape> DuplicateFields() const;
    void CopyFieldsTo(EShape& target) const;
    void ComputeCompositeFrame() const;
    void ForgetHitTest();

    void WriteDaughters(ESerializer& serializer, int version, bool daughters) const;
    void ReadDaughters(ESerializer& serializer, int version, bool indexed, bool keep);

    std::string m_name;
    uint32_t m_behavior = EShapeBehavior_Visible | EShapeBehavior_Selectable | EShapeBehavior_Active |
                          EShapeBehavior_StraightDraw | EShapeBehavior_OptionalDraw | EShapeBehavior_LabelMeasured;
    EDraggingMode m_draggingMode = EDraggingMode_Standard;

    EShape* m_mother = nullptr;
    EShape* m_topMother = this;
    int m_index = -1;             ///< In the mother's slots.
    std::vector<EShape*> m_slots; ///< Null where there is no daughter, the spare end of a list included.
    int m_numDaughters = 0;

    mutable EFrame m_composite;
    mutable CopyScope m_copyScope = CopyScope::Subtree;
    DestroyNotifier m_destroyNotifier;
};

} // namespace Veltrane::Ambrix
